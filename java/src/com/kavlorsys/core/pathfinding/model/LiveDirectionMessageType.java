package com.kavlorsys.core.pathfinding.model;

/** The instruction a direction's text belongs to; the ordinals are the library's message types. */
public enum LiveDirectionMessageType {
    FollowTheLine,
    FollowTheLineToTransition,
    FollowTheLineTowardsDestination,
    TurnLeft,
    TurnRight,
    TurnBack,
    TurnSlightlyLeft,
    TurnSlightlyRight,
    GoThroughTransition,
    TakeTransitionDown,
    TakeTransitionUp,
    TakeTransitionToBuilding,
    GoToBuilding,
    Destination,
    Arrived,
    FailedToCalculateRoute,
    GoStraight,
    GoStraightTowardsTransition,
    GoStraightTowardsDestination,
    KeepMovingToCalibrate;

    /** The message type of the library's value; null outside the enumeration. */
    public static LiveDirectionMessageType valueOf(int value) {
        return value >= 0 && value < values().length ? values()[value] : null;
    }
}
