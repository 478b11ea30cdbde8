package com.kavlorsys.core.connectivity;

import com.kavlorsys.core.util.CppSharedPtr;

/** Reports the device's internet connection to the library's network coordinator. */
public class KVRConnectivityCoordinator {
    public native void setHasInternet0(CppSharedPtr networkCoordinator, boolean hasInternet);
}
