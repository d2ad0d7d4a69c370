package probe;

// Remembers the thread that initialised it, so a test can tell whether the class was made ready
// before its first call.
public final class Prepared {
  private static final String initialisedOn = Thread.currentThread().getName();

  private Prepared() {}

  public static String initialisedOn() { return initialisedOn; }

  public static String currentThreadName() { return Thread.currentThread().getName(); }
}
