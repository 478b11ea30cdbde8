package com.kavlorsys.jnitest;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.TimeUnit;

/**
 * The local registration backend, a program of its own on 127.0.0.1 (its path comes as the system
 * property velmora.registrationBackend). It ends when this closes its input, or by itself after a bound.
 */
final class RegistrationBackend implements AutoCloseable {
    private final Process process;
    private final String baseUrl;
    private final List<String> requests = new ArrayList<>();

    /** mode: "accept" or "reject"; options as the backend program takes them ("--sharing", "--content"). */
    RegistrationBackend(String mode, String... options) throws IOException {
        String program = System.getProperty("velmora.registrationBackend");
        if (program == null) {
            throw new IllegalStateException("velmora.registrationBackend is not set");
        }
        List<String> command = new ArrayList<>();
        command.add(program);
        command.add(mode);
        command.addAll(Arrays.asList(options));
        ProcessBuilder builder = new ProcessBuilder(command).redirectError(ProcessBuilder.Redirect.INHERIT);
        // The backend is a program of its own: a sanitizer runtime preloaded into this virtual machine
        // would clash with the one it was linked with.
        builder.environment().remove("LD_PRELOAD");
        process = builder.start();
        BufferedReader output =
                new BufferedReader(new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8));
        baseUrl = output.readLine();
        if (baseUrl == null) {
            throw new IOException("the registration backend did not start");
        }
        Thread reader = new Thread(() -> {
            try {
                for (String line; (line = output.readLine()) != null; ) {
                    synchronized (requests) {
                        requests.add(line);
                    }
                }
            } catch (IOException ended) {
                // The backend has gone.
            }
        }, "RegistrationBackendOutput");
        reader.setDaemon(true);
        reader.start();
    }

    String baseUrl() {
        return baseUrl;
    }

    /** The sample site's content directory, served with "--content". */
    static String sampleContent() {
        String directory = System.getProperty("velmora.sampleContent");
        if (directory == null) {
            throw new IllegalStateException("velmora.sampleContent is not set");
        }
        return directory;
    }

    /** "REQUEST <method> <path>[?query] <body>" for each request received so far. */
    List<String> requests() {
        synchronized (requests) {
            return new ArrayList<>(requests);
        }
    }

    @Override
    public void close() throws IOException {
        process.getOutputStream().close();
        try {
            if (process.waitFor(10, TimeUnit.SECONDS)) {
                return;
            }
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
        process.destroyForcibly();
    }
}
