package com.kavlorsys.core.augmentedreality;

import com.kavlorsys.core.augmentedreality.model.ARPath;
import com.kavlorsys.core.pathfinding.session.PathSessionState;

/** What the AR controller tells the app; each call arrives on the thread that announces it. */
public interface ARControllerListener {
    void onARControllerChangedState(ARControllerState state);

    void onARControllerChangedReadyState(boolean isReady);

    void onARControllerUpdatedPath(ARPath path);

    void onARControllerUpdatedPathSessionState(PathSessionState state);
}
