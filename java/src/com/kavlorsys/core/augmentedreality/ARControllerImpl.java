package com.kavlorsys.core.augmentedreality;

import com.kavlorsys.core.util.CppSharedPtr;

/** The Java face of the library's augmented-reality controller, held through the controller's handle. */
public class ARControllerImpl {
    protected final CppSharedPtr nativeRef;

    public ARControllerImpl(CppSharedPtr nativeRef) {
        this.nativeRef = nativeRef;
    }
}
