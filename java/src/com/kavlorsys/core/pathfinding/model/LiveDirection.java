package com.kavlorsys.core.pathfinding.model;

import com.kavlorsys.core.util.CppSharedPtr;

/** The one instruction a navigation session shows now. */
public class LiveDirection {
    private final CppSharedPtr cppSharedPtr;

    public LiveDirection(CppSharedPtr cppSharedPtr) {
        this.cppSharedPtr = cppSharedPtr;
    }

    public LiveDirectionType getType() {
        return getLiveDirectionType0(cppSharedPtr);
    }

    public String getMessage() {
        return getLiveDirectionMessage0(cppSharedPtr);
    }

    public LiveDirectionMessageType getMessageType() {
        return getLiveDirectionMessageType0(cppSharedPtr);
    }

    /** Metres along the route to the point it refers to. */
    public double getDistance() {
        return getLiveDirectionDistance0(cppSharedPtr);
    }

    public double getTime() {
        return getLiveDirectionTime0(cppSharedPtr);
    }

    public boolean shouldDisplayDistance() {
        return getShouldDisplayDistance0(cppSharedPtr);
    }

    public String getTransitionType() {
        return getTransitionType0(cppSharedPtr);
    }

    public static native LiveDirectionType getLiveDirectionType0(CppSharedPtr direction);

    public static native String getLiveDirectionMessage0(CppSharedPtr direction);

    public static native LiveDirectionMessageType getLiveDirectionMessageType0(CppSharedPtr direction);

    public static native double getLiveDirectionDistance0(CppSharedPtr direction);

    public static native double getLiveDirectionTime0(CppSharedPtr direction);

    public static native boolean getShouldDisplayDistance0(CppSharedPtr direction);

    public static native String getTransitionType0(CppSharedPtr direction);
}
