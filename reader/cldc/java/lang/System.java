package java.lang;

public final class System {
    public static final java.io.PrintStream out = null;
    public static final java.io.PrintStream err = null;

    private System() {
    }

    public static native long currentTimeMillis();

    public static native void arraycopy(Object src, int srcPos, Object dst, int dstPos, int length);

    public static native int identityHashCode(Object x);

    public static native String getProperty(String key);

    public static native void exit(int status);

    public static native void gc();
}
