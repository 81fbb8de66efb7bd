/** A reader that a CLDC 1.0 phone could not run: the class check must refuse it. */
public class Reader {
    float scale(int x) {
        return x * 1.5f;
    }

    boolean same(String s) {
        return s.equalsIgnoreCase("a");
    }
}
