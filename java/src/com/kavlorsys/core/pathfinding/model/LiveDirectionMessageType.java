package com.kavlorsys.core.pathfinding.model;

/** The instruction template of a live direction's message. */
public enum LiveDirectionMessageType {
    FOLLOW_THE_LINE(0),
    FOLLOW_THE_LINE_TO_TRANSITION(1),
    FOLLOW_THE_LINE_TOWARDS_DESTINATION(2),
    TURN_LEFT(3),
    TURN_RIGHT(4),
    TURN_BACK(5),
    TURN_SLIGHTLY_LEFT(6),
    TURN_SLIGHTLY_RIGHT(7),
    GO_THROUGH_TRANSITION(8),
    TAKE_TRANSITION_DOWN(9),
    TAKE_TRANSITION_UP(10),
    TAKE_TRANSITION_TO_BUILDING(11),
    GO_TO_BUILDING(12),
    DESTINATION(13),
    ARRIVED(14),
    FAILED(15),
    GO_STRAIGHT(16),
    GO_STRAIGHT_TOWARDS_TRANSITION(17),
    GO_STRAIGHT_TOWARDS_DESTINATION(18),
    KEEP_MOVING_TO_CALIBRATE(19);

    private final int value;

    LiveDirectionMessageType(int value) {
        this.value = value;
    }

    public int getValue() {
        return value;
    }

    /** The type of a stored code; FOLLOW_THE_LINE for a code that names none. */
    public static LiveDirectionMessageType valueOf(int value) {
        for (LiveDirectionMessageType type : values()) {
            if (type.value == value) {
                return type;
            }
        }
        return FOLLOW_THE_LINE;
    }
}
