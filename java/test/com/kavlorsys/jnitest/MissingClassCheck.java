package com.kavlorsys.jnitest;

/**
 * Loads libvelmora.so into a virtual machine that lacks the Java layer's classes: the load must fail
 * with an error that Java can catch, never crash. Exits 0 when it does. Runs without JUnit, since the
 * classes it must not see would be on JUnit's class path too.
 */
public final class MissingClassCheck {
    private MissingClassCheck() {}

    public static void main(String[] args) {
        try {
            System.loadLibrary("velmora");
        } catch (UnsatisfiedLinkError expected) {
            System.out.println("Load refused: " + expected.getMessage());
            System.exit(0);
        }
        System.out.println("libvelmora.so loaded without the classes it needs");
        System.exit(1);
    }
}
