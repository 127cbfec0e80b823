package com.pelmora.main;

/** A host class whose ReceiveGameMsg is not static: the game's call cannot find it. */
public class HostWithoutReceiver {
    public void ReceiveGameMsg(String key, String args) {}
}
