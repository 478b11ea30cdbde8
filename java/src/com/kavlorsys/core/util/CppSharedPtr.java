package com.kavlorsys.core.util;

/**
 * Java's handle of one native object: it carries the address of the native holder that shares
 * ownership of the object. Made only by the library, through {@link #create}; once no Java code
 * holds the handle any more, its holder is released by {@link CppSharedPtrReference.Cleaner}.
 */
public final class CppSharedPtr {
    private final long pointer;

    private CppSharedPtr(long pointer) {
        this.pointer = pointer;
    }

    /**
     * Called by the library for each new holder. Registering the holder is the last step, so a call
     * that fails has registered nothing and the library frees the holder itself.
     */
    public static CppSharedPtr create(long pointer) {
        CppSharedPtr handle = new CppSharedPtr(pointer);
        CppSharedPtrReference.track(handle, pointer);
        return handle;
    }

    /** The holder's address, which the library reads back in every native that takes the handle. */
    public long get() {
        return pointer;
    }
}
