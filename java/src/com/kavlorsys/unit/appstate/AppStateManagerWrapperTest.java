package com.kavlorsys.unit.appstate;

import com.kavlorsys.core.util.CppSharedPtr;

/** Builds the library's simulated app-state manager, for tests of the Java app-state classes. */
public class AppStateManagerWrapperTest {
    /** A new simulated manager: reports are stored as given and read back at once. */
    public native CppSharedPtr getTestAppStateManager0();
}
