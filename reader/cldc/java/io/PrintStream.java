package java.io;

public class PrintStream {
    private PrintStream() {
    }

    public native void println(String x);

    public native void print(String s);
}
