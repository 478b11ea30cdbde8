package com.kavlorsys.core.configuration;

import com.kavlorsys.core.util.CppSharedPtr;
import java.util.List;

/** The typed items of one configuration section, by item name (any case, or an alias). */
public class ConfigurationSection {
    public native double getFloat0(CppSharedPtr section, String name);

    public native int getInteger0(CppSharedPtr section, String name);

    public native boolean getBoolean0(CppSharedPtr section, String name);

    public native String getString0(CppSharedPtr section, String name);

    public native List<String> getStringList0(CppSharedPtr section, String name);

    public native void setFloat0(CppSharedPtr section, String name, float value);

    public native void setInteger0(CppSharedPtr section, String name, int value);

    public native void setBoolean0(CppSharedPtr section, String name, boolean value);

    public native void setString0(CppSharedPtr section, String name, String value);

    public native void setStringList0(CppSharedPtr section, String name, List<String> values);

    public native boolean getIsValid0(CppSharedPtr section);
}
