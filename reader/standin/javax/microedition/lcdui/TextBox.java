package javax.microedition.lcdui;

public class TextBox extends Screen {
    private String text;
    private final int maxSize;
    private int constraints;

    public TextBox(String title, String text, int maxSize, int constraints) {
        setTitle(title);
        this.text = text == null ? "" : text;
        this.maxSize = maxSize;
        this.constraints = constraints;
    }

    public String getString() {
        return text;
    }

    public void setString(String t) {
        text = t == null ? "" : t;
    }

    public int getMaxSize() {
        return maxSize;
    }

    public int size() {
        return text.length();
    }

    public int getConstraints() {
        return constraints;
    }

    public void setConstraints(int c) {
        constraints = c;
    }
}
