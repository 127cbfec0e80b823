package com.pelmora.main;

import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in for the host app's activity: it keeps what the game sends and answers the way the
 * host does, through the game's GameMessages, from the calling thread or from one of its own.
 */
public class MainActivity {
    private static final List<String> received = new ArrayList<>();
    private static boolean failNext = false;

    public static synchronized void ReceiveGameMsg(String key, String args) {
        if (failNext) {
            failNext = false;
            throw new IllegalStateException("host busy");
        }
        received.add(key + "|" + args);
    }

    public static synchronized void failNextMessage() {
        failNext = true;
    }

    public static synchronized String[] takeReceived() {
        String[] all = received.toArray(new String[0]);
        received.clear();
        return all;
    }

    public static void reply(String key) {
        GameMessages.sendMessage("AndroidSdk", "ReceiveAndroidMsg", key);
    }

    public static void replyTo(String method, String key) {
        GameMessages.sendMessage("AndroidSdk", method, key);
    }

    public static void replyFromThread(String key) throws InterruptedException {
        Thread host = new Thread(() -> reply(key), "host-ui");
        host.start();
        host.join();
    }
}
