package com.kavlorsys.core.management;

/** Told on a library thread of a new user session (null: logged out) and of a new preferred language. */
public interface UserManagerListener {
    void onUserManagerUserSessionUpdated(UserSession session);

    void onUserManagerPreferredLanguageUpdated(String language);
}
