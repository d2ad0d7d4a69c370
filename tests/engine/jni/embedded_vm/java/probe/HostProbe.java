package probe;

import java.util.ArrayList;
import java.util.List;

// Static methods of every signature the native side calls; each call is recorded so a test can
// read back what arrived.
public final class HostProbe {
  private static final List<String> calls = new ArrayList<>();

  private HostProbe() {}

  public static synchronized String takeCalls() {
    String joined = String.join("|", calls);
    calls.clear();
    return joined;
  }

  public static synchronized void ping() { calls.add("ping"); }

  public static synchronized boolean isReady() {
    calls.add("isReady");
    return true;
  }

  public static synchronized int answer() {
    calls.add("answer");
    return 42;
  }

  public static synchronized String identifier() {
    calls.add("identifier");
    return "probe-01";
  }

  public static synchronized void open(String text) { calls.add("open:" + text); }

  public static synchronized void choose(int number) { calls.add("choose:" + number); }

  public static synchronized boolean isEven(int number) {
    calls.add("isEven:" + number);
    return number % 2 == 0;
  }

  public static synchronized String textOf(int number) {
    calls.add("textOf:" + number);
    return "text " + number;
  }

  public static String nothing() { return null; }

  public static void fail() { throw new IllegalStateException("probe failure"); }

  public static boolean failBoolean() { throw new IllegalStateException("probe failure"); }

  public static String echo(String text) { return text; }

  // The text as Java sees it: its code points in hex, so a test checks the decoding, not only
  // a round trip.
  public static String codePoints(String text) {
    StringBuilder out = new StringBuilder();
    text.codePoints().forEach(point -> {
      if (out.length() > 0) out.append(' ');
      out.append(Integer.toHexString(point));
    });
    return out.toString();
  }
}
