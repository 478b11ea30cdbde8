package com.kavlorsys.core.management;

/** The registered device's session as the library hands it over. */
public final class UserSession {
    public final String jwtToken;
    public final String deviceIdentifier;
    public final String langCode;
    public final String userIdentifier;

    public UserSession(String jwtToken, String deviceIdentifier, String langCode, String userIdentifier) {
        this.jwtToken = jwtToken;
        this.deviceIdentifier = deviceIdentifier;
        this.langCode = langCode;
        this.userIdentifier = userIdentifier;
    }
}
