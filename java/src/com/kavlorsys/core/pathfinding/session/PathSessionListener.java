package com.kavlorsys.core.pathfinding.session;

import com.kavlorsys.core.pathfinding.model.LiveDirection;
import com.kavlorsys.core.pathfinding.model.Path;

/** What a navigation session tells its listeners, on a library thread. */
public interface PathSessionListener {
    void onPathSessionCalculatedPath(PathSession session, Path path);

    void onPathSessionCalculatedLiveDirection(PathSession session, LiveDirection liveDirection);

    void onPathSessionUpdatedState(PathSession session, PathSessionState state);
}
