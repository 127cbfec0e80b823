package com.pelmora.main;

/**
 * The game's side of the host's replies: the host app calls sendMessage with the scene object
 * that carries the bridge, the method "ReceiveAndroidMsg" and the reply, from any thread.
 */
public final class GameMessages {
    private GameMessages() {}

    public static native void sendMessage(String objectName, String methodName, String message);
}
