package javax.microedition.midlet;

/** Stand-in of the MIDP 1.0 MIDlet for compiling and testing the reader off the phone. */
public abstract class MIDlet {
    /** Set once notifyDestroyed was called (read by tests). */
    public boolean destroyed;

    protected MIDlet() {
    }

    protected abstract void startApp() throws MIDletStateChangeException;

    protected abstract void pauseApp();

    protected abstract void destroyApp(boolean unconditional) throws MIDletStateChangeException;

    public final void notifyDestroyed() {
        destroyed = true;
    }

    public final void notifyPaused() {
    }

    public final String getAppProperty(String key) {
        return null;
    }

    public final void resumeRequest() {
    }
}
