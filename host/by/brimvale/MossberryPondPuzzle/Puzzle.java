package by.brimvale.MossberryPondPuzzle;

import java.io.File;
import java.io.IOException;
import java.net.NetworkInterface;
import java.net.SocketException;
import java.net.URI;
import java.net.URISyntaxException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.Collections;
import java.util.List;
import java.util.TimeZone;

/**
 * The desktop host of the game: every static method the native code calls through JNI.
 *
 * <p>A phone would show ads, dial numbers and open store pages; a desktop has none of that, so those calls
 * only write a line to standard error, and only when {@code mossberry.host.verbose} is "true". Links open in
 * the desktop browser through {@code xdg-open}; what goes wrong is always written.
 *
 * <p>System properties that change the behaviour (read at every call):
 *
 * <ul>
 *   <li>{@code mossberry.host.network}: "true" or "false" forces the answer of {@link #isNetworkAvailable}.
 *   <li>{@code mossberry.host.opener}: the program that opens links (default: {@code xdg-open} found on the
 *       PATH); an empty value opens nothing.
 *   <li>{@code mossberry.host.verbose}: "true" writes the stand-in lines of the calls a desktop cannot carry
 *       out (the program sets it from its --verbose).
 *   <li>{@code mossberry.host.journal}: a file that receives one line per call, the method name followed by its
 *       arguments separated by tabs, so a caller can check what reached the host; a link also gets a line
 *       saying whether it was "opening", "refused" (not http or https) or "notOpened" (no opener).
 * </ul>
 */
public final class Puzzle {
  private static final String TAG = "Puzzle";

  private Puzzle() {}

  // ---- ads and social buttons: a desktop has none, so these are log lines ----

  public static void showFullScreenBanner() {
    journal("showFullScreenBanner");
    tell("full-screen ad requested (no ads on the desktop)");
  }

  public static void showAdMob() {
    journal("showAdMob");
    tell("banner shown (no ads on the desktop)");
  }

  public static void hideAdMob() {
    journal("hideAdMob");
    tell("banner hidden");
  }

  public static boolean showChartboost(int type) {
    journal("showChartboost", Integer.toString(type));
    tell("interstitial of type " + type + " requested (no ads on the desktop)");
    return false;
  }

  public static void hideChartboost() {
    journal("hideChartboost");
  }

  public static boolean isChartboostVisible() {
    journal("isChartboostVisible");
    return false;
  }

  public static void showPlusOne() {
    journal("showPlusOne");
    tell("plus-one button shown");
  }

  public static void hidePlusOne() {
    journal("hidePlusOne");
    tell("plus-one button hidden");
  }

  // ---- device state ----

  /** Whether the machine has a route that does not go through the loopback interface. */
  public static boolean isNetworkAvailable() {
    journal("isNetworkAvailable");
    String forced = System.getProperty("mossberry.host.network");
    if (forced != null) return Boolean.parseBoolean(forced);
    return hasNonLoopbackRoute();
  }

  /** A stable identifier of this machine that reveals nothing about it: a digest of its machine id. */
  public static String getImei() {
    journal("getImei");
    return machineIdentifier();
  }

  /**
   * The offset of the machine's time zone from UTC at this instant, in seconds (east positive). The game adds
   * it to the Unix times it receives from the edition server.
   */
  public static int getDifferenceBetweenTimeZones() {
    journal("getDifferenceBetweenTimeZones");
    return TimeZone.getDefault().getOffset(System.currentTimeMillis()) / 1000;
  }

  public static boolean checkCallPhonePermission() {
    journal("checkCallPhonePermission");
    return false;
  }

  /** The desktop host has no text resources of its own. */
  public static String getStringResource(int id) {
    journal("getStringResource", Integer.toString(id));
    return "";
  }

  // ---- pages, phone, store ----

  public static void openUrl(String url) {
    journal("openUrl", url);
    openLink(url);
  }

  /** Opens a web link (anything with a scheme is a link); an application package id only gets a log line. */
  public static void openLinkOrPackage(String linkOrPackage) {
    journal("openLinkOrPackage", linkOrPackage);
    if (linkOrPackage != null && linkOrPackage.contains(":")) {
      openLink(linkOrPackage);
    } else {
      tell("no application store on the desktop: package " + linkOrPackage + " not opened");
    }
  }

  public static void callPhone(String number) {
    journal("callPhone", number);
    tell("no phone on the desktop: " + number + " not dialled");
  }

  public static void openMoreGameInMarket(int gameNumber) {
    journal("openMoreGameInMarket", Integer.toString(gameNumber));
    tell("no application store on the desktop: store page " + gameNumber + " not opened");
  }

  // ---- helpers ----

  /** Opens an http or https link with the opener program, without a shell; refuses every other scheme. */
  private static void openLink(String link) {
    if (!isWebLink(link)) {
      journal("refused", link);
      say("refused to open a link that is not http or https: " + link);
      return;
    }
    String opener = openerProgram();
    if (opener == null) {
      journal("notOpened", link);
      say("no program to open links with: " + link + " not opened");
      return;
    }
    journal("opening", link);
    try {
      new ProcessBuilder(opener, link)
          .redirectInput(ProcessBuilder.Redirect.from(new File("/dev/null")))
          .redirectOutput(ProcessBuilder.Redirect.DISCARD)
          .redirectError(ProcessBuilder.Redirect.DISCARD)
          .start();
    } catch (IOException error) {
      say("could not start " + opener + ": " + error.getMessage());
    }
  }

  private static boolean isWebLink(String link) {
    if (link == null) return false;
    try {
      URI uri = new URI(link);
      String scheme = uri.getScheme();
      boolean web = "http".equalsIgnoreCase(scheme) || "https".equalsIgnoreCase(scheme);
      return web && uri.getHost() != null && !uri.getHost().isEmpty();
    } catch (URISyntaxException error) {
      return false;
    }
  }

  /** The configured opener, or xdg-open from the PATH; null when there is none. */
  private static String openerProgram() {
    String configured = System.getProperty("mossberry.host.opener");
    if (configured != null) return configured.isEmpty() ? null : configured;
    String path = System.getenv("PATH");
    if (path == null) return null;
    for (String directory : path.split(File.pathSeparator)) {
      if (directory.isEmpty()) continue;
      File candidate = new File(directory, "xdg-open");
      if (candidate.isFile() && candidate.canExecute()) return candidate.getPath();
    }
    return null;
  }

  /** Any IPv4 or IPv6 route through an interface other than "lo"; interfaces that are up when routes are unreadable. */
  private static boolean hasNonLoopbackRoute() {
    Boolean fromRoutes = routeTablesShowNonLoopback();
    if (fromRoutes != null) return fromRoutes;
    try {
      for (NetworkInterface face : Collections.list(NetworkInterface.getNetworkInterfaces())) {
        if (face.isUp() && !face.isLoopback() && face.getInetAddresses().hasMoreElements()) return true;
      }
    } catch (SocketException error) {
      say("could not list network interfaces: " + error.getMessage());
    }
    return false;
  }

  /** True or false from /proc/net/route and /proc/net/ipv6_route; null when neither can be read. */
  private static Boolean routeTablesShowNonLoopback() {
    boolean readAny = false;
    // In /proc/net/route the interface is the first column (after a header line); in ipv6_route the last.
    List<String> ipv4 = readLines(Paths.get("/proc/net/route"));
    if (ipv4 != null) {
      readAny = true;
      for (int i = 1; i < ipv4.size(); i++) {
        String[] columns = ipv4.get(i).trim().split("\\s+");
        if (columns.length > 0 && !columns[0].isEmpty() && !columns[0].equals("lo")) return true;
      }
    }
    List<String> ipv6 = readLines(Paths.get("/proc/net/ipv6_route"));
    if (ipv6 != null) {
      readAny = true;
      for (String line : ipv6) {
        String[] columns = line.trim().split("\\s+");
        String face = columns[columns.length - 1];
        if (columns.length >= 10 && !face.equals("lo")) return true;
      }
    }
    return readAny ? Boolean.FALSE : null;
  }

  private static List<String> readLines(Path path) {
    try {
      return Files.readAllLines(path, StandardCharsets.US_ASCII);
    } catch (IOException | SecurityException error) {
      return null;
    }
  }

  /** The first 16 hex digits of a SHA-256 digest of the machine id (or the host name when there is none). */
  private static String machineIdentifier() {
    String source = null;
    for (String file : new String[] {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
      List<String> lines = readLines(Paths.get(file));
      if (lines != null && !lines.isEmpty() && !lines.get(0).trim().isEmpty()) {
        source = lines.get(0).trim();
        break;
      }
    }
    if (source == null) {
      try {
        source = java.net.InetAddress.getLocalHost().getHostName();
      } catch (IOException error) {
        source = "desktop";
      }
    }
    try {
      byte[] digest =
          MessageDigest.getInstance("SHA-256").digest(("MossberryPondPuzzle:" + source).getBytes(StandardCharsets.UTF_8));
      StringBuilder hex = new StringBuilder();
      for (int i = 0; i < 8; i++) hex.append(String.format("%02x", digest[i] & 0xff));
      return hex.toString();
    } catch (NoSuchAlgorithmException error) {
      return "desktop";
    }
  }

  /** A line about something that went wrong or was refused: always written. */
  private static void say(String text) {
    System.err.println(TAG + ": " + text);
  }

  /** A stand-in line for what a phone would have done: written only when asked for. */
  private static void tell(String text) {
    if (Boolean.parseBoolean(System.getProperty("mossberry.host.verbose"))) say(text);
  }

  /** Appends "name\targ..." to the journal file when one is configured; tabs and line breaks become spaces. */
  private static synchronized void journal(String method, String... arguments) {
    String journal = System.getProperty("mossberry.host.journal");
    if (journal == null || journal.isEmpty()) return;
    StringBuilder line = new StringBuilder(method);
    for (String argument : arguments) {
      line.append('\t').append(argument == null ? "(null)" : argument.replaceAll("[\\t\\r\\n]", " "));
    }
    line.append('\n');
    try {
      Files.write(
          Paths.get(journal),
          line.toString().getBytes(StandardCharsets.UTF_8),
          StandardOpenOption.CREATE,
          StandardOpenOption.APPEND);
    } catch (IOException error) {
      say("could not write the journal " + journal + ": " + error.getMessage());
    }
  }
}
