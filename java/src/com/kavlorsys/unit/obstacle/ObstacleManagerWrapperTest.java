package com.kavlorsys.unit.obstacle;

import com.kavlorsys.core.util.CppSharedPtr;

/** Builds the library's simulated obstacle manager, whose sites of even identifier have content. */
public class ObstacleManagerWrapperTest {
    public native CppSharedPtr getTestObstacleManager0();
}
