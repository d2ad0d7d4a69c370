package by.brimvale.MossberryPondPuzzle;

/**
 * A host class that offers none of the methods the game calls: some are missing, some have another
 * signature, one is not static, and two throw.
 */
public final class Puzzle {
  private Puzzle() {}

  /** Another return type than the game expects. */
  public static int isNetworkAvailable() {
    return 1;
  }

  /** Not static. */
  public String getImei() {
    return "instance";
  }

  /** Another argument type than the game expects. */
  public static void openUrl(int url) {}

  public static void hideChartboost() {
    throw new IllegalStateException("no interstitials here");
  }

  public static String getStringResource(int id) {
    throw new IllegalArgumentException("no text " + id);
  }
}
