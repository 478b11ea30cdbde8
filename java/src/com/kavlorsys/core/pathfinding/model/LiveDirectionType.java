package com.kavlorsys.core.pathfinding.model;

/** What the live direction of a navigation session shows. */
public enum LiveDirectionType {
    CONTINUE(0),
    TURN(1),
    PORTAL(2),
    ARRIVED(3),
    FAILED(4);

    private final int value;

    LiveDirectionType(int value) {
        this.value = value;
    }

    public int getValue() {
        return value;
    }

    /** The type of a stored code; CONTINUE for a code that names none. */
    public static LiveDirectionType valueOf(int value) {
        for (LiveDirectionType type : values()) {
            if (type.value == value) {
                return type;
            }
        }
        return CONTINUE;
    }
}
