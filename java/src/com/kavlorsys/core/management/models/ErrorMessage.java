package com.kavlorsys.core.management.models;

/** One error text of a content load. */
public final class ErrorMessage {
    public final String message;

    public ErrorMessage(String message) {
        this.message = message;
    }

    @Override
    public String toString() {
        return message;
    }
}
