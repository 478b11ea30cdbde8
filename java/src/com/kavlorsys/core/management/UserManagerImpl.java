package com.kavlorsys.core.management;

import com.kavlorsys.core.util.CppSharedPtr;

/** The user manager: the user session, the preferred language and change listeners. */
public class UserManagerImpl {
    public native UserSession getCurrentUserSession0(CppSharedPtr manager);

    public native void setPreferredLanguage0(CppSharedPtr manager, String language);

    public native CppSharedPtr addListener0(CppSharedPtr manager, UserManagerListener listener);

    public native void removeListener0(CppSharedPtr manager, CppSharedPtr listenerHandle);
}
