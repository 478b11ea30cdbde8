package com.kavlorsys.core.augmentedreality;

import com.kavlorsys.core.augmentedreality.model.ARPath;
import com.kavlorsys.core.pathfinding.session.PathSessionState;

/** What the augmented-reality controller tells its listeners. */
public interface ARControllerListener {
    void onARControllerChangedState(ARControllerState state);

    void onARControllerChangedReadyState(boolean ready);

    void onARControllerUpdatedPath(ARPath path);

    void onARControllerUpdatedPathSessionState(PathSessionState state);
}
