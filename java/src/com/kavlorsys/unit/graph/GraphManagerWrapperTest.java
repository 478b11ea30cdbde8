package com.kavlorsys.unit.graph;

import com.kavlorsys.core.util.CppSharedPtr;

/** Builds the library's simulated graph manager, whose sites of even identifier have content. */
public class GraphManagerWrapperTest {
    public native CppSharedPtr getTestGraphManager0();
}
