package com.kavlorsys.core.pathfinding.model;

/** What a turn-by-turn direction asks of the user. */
public enum PathDirectionType {
    NONE(-1),
    SLIGHT_LEFT(0),
    LEFT(1),
    SLIGHT_RIGHT(2),
    RIGHT(3),
    PORTAL(7),
    PORTAL_UP(8),
    PORTAL_DOWN(9),
    PORTAL_TO_BUILDING(10),
    DESTINATION(11),
    TURN_BACK(12);

    private final int value;

    PathDirectionType(int value) {
        this.value = value;
    }

    public int getValue() {
        return value;
    }

    /** The type of a stored code; NONE for a code that names none. */
    public static PathDirectionType valueOf(int value) {
        for (PathDirectionType type : values()) {
            if (type.value == value) {
                return type;
            }
        }
        return NONE;
    }
}
