package javax.microedition.rms;

import java.util.Hashtable;
import java.util.Vector;

/**
 * Stand-in of the MIDP 1.0 record store, kept in memory for the life of the process, so a test can
 * start a MIDlet again and see what it stored (records are numbered from 1).
 */
public class RecordStore {
    private static final Hashtable stores = new Hashtable();
    private final Vector records = new Vector();
    private final String name;
    private int opened;
    /** Writes so far (read by tests). */
    public int writes;

    private RecordStore(String name) {
        this.name = name;
    }

    public static RecordStore openRecordStore(String name, boolean create) throws RecordStoreException {
        RecordStore s = (RecordStore) stores.get(name);
        if (s == null) {
            if (!create) throw new RecordStoreNotFoundException(name);
            s = new RecordStore(name);
            stores.put(name, s);
        }
        s.opened++;
        return s;
    }

    public static void deleteRecordStore(String name) throws RecordStoreException {
        if (stores.remove(name) == null) throw new RecordStoreNotFoundException(name);
    }

    /** Forgets every store (tests only). */
    public static void reset() {
        stores.clear();
    }

    /** A store if it exists, without opening it (tests only). */
    public static RecordStore peek(String name) {
        return (RecordStore) stores.get(name);
    }

    public void closeRecordStore() throws RecordStoreException {
        if (opened == 0) throw new RecordStoreNotOpenException(name);
        opened--;
    }

    public String getName() {
        return name;
    }

    public int getNumRecords() throws RecordStoreNotOpenException {
        check();
        return records.size();
    }

    public int addRecord(byte[] data, int offset, int numBytes) throws RecordStoreException {
        check();
        byte[] copy = new byte[numBytes];
        System.arraycopy(data, offset, copy, 0, numBytes);
        records.addElement(copy);
        writes++;
        return records.size();
    }

    public byte[] getRecord(int recordId) throws RecordStoreException {
        check();
        if (recordId < 1 || recordId > records.size()) throw new InvalidRecordIDException();
        byte[] r = (byte[]) records.elementAt(recordId - 1);
        byte[] copy = new byte[r.length];
        System.arraycopy(r, 0, copy, 0, r.length);
        return copy;
    }

    public void setRecord(int recordId, byte[] data, int offset, int numBytes) throws RecordStoreException {
        check();
        if (recordId < 1 || recordId > records.size()) throw new InvalidRecordIDException();
        byte[] copy = new byte[numBytes];
        System.arraycopy(data, offset, copy, 0, numBytes);
        records.setElementAt(copy, recordId - 1);
        writes++;
    }

    private void check() throws RecordStoreNotOpenException {
        if (opened == 0) throw new RecordStoreNotOpenException(name);
    }
}
