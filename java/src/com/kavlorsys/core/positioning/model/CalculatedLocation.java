package com.kavlorsys.core.positioning.model;

import com.kavlorsys.core.util.CppSharedPtr;

/** A location that the position engine calculated, with its accuracy, heading and state. */
public class CalculatedLocation extends Location {
    public CalculatedLocation(CppSharedPtr cppSharedPtr) {
        super(cppSharedPtr);
    }
}
