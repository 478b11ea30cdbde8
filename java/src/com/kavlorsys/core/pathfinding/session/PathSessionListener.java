package com.kavlorsys.core.pathfinding.session;

import com.kavlorsys.core.pathfinding.model.LiveDirection;
import com.kavlorsys.core.pathfinding.model.Path;

/** Told of each new path, live direction and state of a navigation session; called on a library thread. */
public interface PathSessionListener {
    void onPathSessionCalculatedPath(PathSession session, Path path);

    void onPathSessionCalculatedLiveDirection(PathSession session, LiveDirection direction);

    void onPathSessionUpdatedState(PathSession session, PathSessionState state);
}
