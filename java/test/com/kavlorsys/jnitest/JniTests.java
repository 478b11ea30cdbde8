package com.kavlorsys.jnitest;

import org.junit.runner.RunWith;
import org.junit.runners.Suite;

/** Every Java-side test of the natives, in one virtual machine. */
@RunWith(Suite.class)
@Suite.SuiteClasses({
    HandleTest.class,
    ThreadAttachmentTest.class,
    StringConversionTest.class,
    KlogTest.class,
    UtilsTest.class,
    KavlorTest.class,
    AppStateTest.class,
    SimulatedManagersTest.class,
    RegistrationTest.class,
    StartStopRaceTest.class,
    PlatformSuppliersTest.class,
    GeometryTest.class,
    FeatureTest.class,
    InputSuppliersTest.class,
    PositioningModelTest.class,
    StandInsTest.class,
    PositionManagerTest.class,
    PoiTest.class,
    GeofenceTest.class,
    PlatformGeofencingTest.class,
    PathModelTest.class,
    NavigationTest.class,
    ConfigurationTest.class,
    SampleSiteTest.class,
    LocationSharingTest.class,
    ARTest.class,
    TrackPictureTest.class,
})
public class JniTests {}
