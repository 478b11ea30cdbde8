package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;

import com.kavlorsys.core.util.Utils;
import org.junit.BeforeClass;
import org.junit.Test;

public class UtilsTest {
    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @Test
    public void convertsMetresToFeetAndMiles() {
        assertEquals(3.28084, Utils.metersToFeet0(1), 1e-12);
        assertEquals(0.621371, Utils.metersToMiles0(1000), 1e-12);
        assertEquals(0.0, Utils.metersToFeet0(0), 0.0);
    }
}
