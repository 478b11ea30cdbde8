package com.kavlorsys.core.management;

import com.kavlorsys.core.util.CppSharedPtr;

/** The Java face of the library's point-of-interest manager, held through the manager's handle. */
public class PoiManagerImpl {
    protected final CppSharedPtr nativeRef;

    public PoiManagerImpl(CppSharedPtr nativeRef) {
        this.nativeRef = nativeRef;
    }
}
