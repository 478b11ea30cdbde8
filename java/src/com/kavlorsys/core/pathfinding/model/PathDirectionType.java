package com.kavlorsys.core.pathfinding.model;

/** The manoeuvre of a path direction, with the library's code. */
public enum PathDirectionType {
    None(-1),
    SlightLeft(0),
    Left(1),
    SlightRight(2),
    Right(3),
    PortalSameLevel(7),
    PortalUp(8),
    PortalDown(9),
    PortalOtherBuilding(10),
    Destination(11),
    TurnBack(12);

    private final int code;

    PathDirectionType(int code) {
        this.code = code;
    }

    public int getCode() {
        return code;
    }

    /** The type of the library's code; null for a code the library does not give. */
    public static PathDirectionType valueOf(int code) {
        for (PathDirectionType type : values()) {
            if (type.code == code) return type;
        }
        return null;
    }
}
