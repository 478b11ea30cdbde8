package com.kavlorsys.core.management.models;

import java.util.HashMap;
import java.util.Map;

/** The start parameters that the library reads, getter by getter, when it creates its core object. */
public final class KavlorParams {
    private KavlorEnvironment environment = KavlorEnvironment.PRODUCTION;
    private String internalFilesPath;
    private String deviceModel;
    private String versionName;
    private String caBundlePath;
    private String os;
    private String osVersion;
    private String manufacturer;
    private String deviceId;
    private Map<KavlorEnvironment, String> environmentClientCredentialMap = new HashMap<>();
    private String clientIntIdentifier;
    private String baseUrl;
    private String preferredLanguage;

    public KavlorEnvironment getEnvironment() {
        return environment;
    }

    public void setEnvironment(KavlorEnvironment environment) {
        this.environment = environment;
    }

    public String getInternalFilesPath() {
        return internalFilesPath;
    }

    public void setInternalFilesPath(String internalFilesPath) {
        this.internalFilesPath = internalFilesPath;
    }

    public String getDeviceModel() {
        return deviceModel;
    }

    public void setDeviceModel(String deviceModel) {
        this.deviceModel = deviceModel;
    }

    /** The library version text. */
    public String getVersionName() {
        return versionName;
    }

    public void setVersionName(String versionName) {
        this.versionName = versionName;
    }

    public String getCaBundlePath() {
        return caBundlePath;
    }

    public void setCaBundlePath(String caBundlePath) {
        this.caBundlePath = caBundlePath;
    }

    public String getOS() {
        return os;
    }

    public void setOS(String os) {
        this.os = os;
    }

    public String getOsVersion() {
        return osVersion;
    }

    public void setOsVersion(String osVersion) {
        this.osVersion = osVersion;
    }

    public String getManufacturer() {
        return manufacturer;
    }

    public void setManufacturer(String manufacturer) {
        this.manufacturer = manufacturer;
    }

    public String getDeviceId() {
        return deviceId;
    }

    public void setDeviceId(String deviceId) {
        this.deviceId = deviceId;
    }

    /** The client credential of device registration for each environment. */
    public Map<KavlorEnvironment, String> getEnvironmentClientCredentialMap() {
        return environmentClientCredentialMap;
    }

    public void setEnvironmentClientCredentialMap(Map<KavlorEnvironment, String> environmentClientCredentialMap) {
        this.environmentClientCredentialMap = environmentClientCredentialMap;
    }

    public String getClientIntIdentifier() {
        return clientIntIdentifier;
    }

    public void setClientIntIdentifier(String clientIntIdentifier) {
        this.clientIntIdentifier = clientIntIdentifier;
    }

    public String getBaseUrl() {
        return baseUrl;
    }

    public void setBaseUrl(String baseUrl) {
        this.baseUrl = baseUrl;
    }

    public String getPreferredLanguage() {
        return preferredLanguage;
    }

    public void setPreferredLanguage(String preferredLanguage) {
        this.preferredLanguage = preferredLanguage;
    }
}
