package com.kavlorsys.core.db;

import com.kavlorsys.core.util.CppSharedPtr;

/** Texts of the Java layer in the library's key-value table, through the data storage's handle. */
public class InternalKeyValueStore {
    public native void putValue0(CppSharedPtr storage, String key, String value);

    public native String getValue0(CppSharedPtr storage, String key);

    public native void deleteValue0(CppSharedPtr storage, String key);
}
