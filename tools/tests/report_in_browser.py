#!/usr/bin/python3
"""solver-judge's report page in a real browser: the distribution's headless Chromium
driven by chromedriver through python3-selenium (nothing here downloads a browser).

    report_in_browser.py BIN_DIR OUT_DIR

Judges the slow range-XOR with --scaling and a tube-sort WA (an impossible 5th move), each with --json
and --report, opens both pages and checks that a page loads with no console error, that
the verdict table's rows are the JSON report's, that the plot has one point per size of
each series, that a click on a column's head reorders the rows, and that the tube-sort
slider steps through the moves, one frame shown at a time. Screenshots of both pages are
kept in OUT_DIR. Without Chromium, chromedriver or selenium it exits 77, which ctest
reports as skipped, with the reason on standard output.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


def skip(why):
    print("SKIPPED: " + why + " (apt-get install chromium chromium-driver python3-selenium)")
    sys.exit(SKIP)


def judge(bin_dir, args, page):
    # The judge's calibrated time limits are cached with the other tests' in the build
    # folder, never in the user's cache.
    env = dict(os.environ, XDG_CACHE_HOME=os.path.join(bin_dir, "..", "test-cache"))
    run = subprocess.run([os.path.join(bin_dir, "solver-judge")] + args + ["--json", "--report", page],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False, env=env)
    if run.returncode not in (0, 1):
        raise SystemExit("solver-judge %s exited %d: %s" % (args, run.returncode, run.stderr.decode(errors="replace")))
    return json.loads(run.stdout)


def browser(profile):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for a in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile, "--window-size=1200,1800"]:
        options.add_argument(a)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")   # Chromium refuses to run as root inside its sandbox
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


failures = []


def check(ok, what):
    print(("ok: " if ok else "FAILED: ") + what)
    if not ok:
        failures.append(what)


def console_errors(driver):
    return [e for e in driver.get_log("browser") if e.get("level") == "SEVERE"]


def rows_of(driver):
    from selenium.webdriver.common.by import By
    return [[td.text for td in tr.find_elements(By.TAG_NAME, "td")]
            for tr in driver.find_elements(By.CSS_SELECTOR, "#verdicts tbody tr")]


def check_judge_page(driver, page, report):
    from selenium.webdriver.common.by import By
    driver.get("file://" + page)
    check(console_errors(driver) == [], "the judge's page loads with no console error: %s" % console_errors(driver))
    rows = rows_of(driver)
    check([(r[0], r[1], r[2]) for r in rows] == [(t["name"], t["size"], t["verdict"]) for t in report["tests"]],
          "the table's rows are the JSON report's tests (name, size, verdict)")
    check(driver.find_element(By.ID, "verdict").text == report["result"], "the page's verdict is the report's")
    for series in ("suite", "candidate"):
        points = driver.find_elements(By.CSS_SELECTOR, "svg.plot circle[data-series=%s]" % series)
        check(len(points) == len(report["scaling"][series]["points"]),
              "the plot has one %s point per size (%d)" % (series, len(points)))
    check(report["scaling"]["sentence"] in driver.find_element(By.ID, "scaling").text, "the page says the scaling sentence")
    # A click on "test" sorts by name (already in that order), a second click reverses it;
    # a click on "memory" sorts by the number, not by the text.
    head = driver.find_elements(By.CSS_SELECTOR, "#verdicts thead th")
    names = [r[0] for r in rows]
    head[0].click()
    head[0].click()
    check([r[0] for r in rows_of(driver)] == sorted(names, reverse=True), "two clicks on 'test' sort the rows backwards")
    head[7].click()
    memory = [float(td.get_attribute("data-value"))
              for td in driver.find_elements(By.CSS_SELECTOR, "#verdicts tbody tr td:nth-child(8)")]
    check(memory == sorted(memory), "a click on 'memory' sorts the rows by the number")
    check(console_errors(driver) == [], "sorting logs no console error")


def check_tube_page(driver, page, report):
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    driver.get("file://" + page)
    check(console_errors(driver) == [], "the tube-sort page loads with no console error")
    check([r[2] for r in rows_of(driver)] == [t["verdict"] for t in report["tests"]], "the tube-sort table is the report's")
    slider = driver.find_element(By.CSS_SELECTOR, ".stepper input.step-slider")
    label = driver.find_element(By.CSS_SELECTOR, ".stepper .step-label")
    low, high = int(slider.get_attribute("min")), int(slider.get_attribute("max"))
    check(high > low, "the slider spans %d .. %d moves" % (low, high))

    def shown():
        return [f.get_attribute("data-step") for f in driver.find_elements(By.CSS_SELECTOR, ".stepper .frame-step")
                if f.is_displayed()]

    check(shown() == [str(high)] and "impossible" in label.text,
          "at first the state at the impossible move is shown: %s, '%s'" % (shown(), label.text))
    check(len(driver.find_elements(By.CSS_SELECTOR, ".frame-step[data-step='%d'] .move.impossible" % high)) == 1,
          "the impossible move is drawn in its frame")
    captions = set()
    for step in range(high - 1, low - 1, -1):
        slider.send_keys(Keys.ARROW_LEFT)
        ok = slider.get_attribute("value") == str(step) and shown() == [str(step)]
        check(ok, "one step back: the slider at %d shows that frame alone (%s)" % (step, shown()))
        captions.add(label.text)
        if not ok:
            break
    check(len(captions) == high - low, "each step has its own caption")
    slider.send_keys(Keys.END)
    check(shown() == [str(high)], "End goes back to the last state")
    check(console_errors(driver) == [], "stepping logs no console error")


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: report_in_browser.py BIN_DIR OUT_DIR")
    bin_dir, out_dir = sys.argv[1], sys.argv[2]
    for path in (CHROMIUM, CHROMEDRIVER):
        if not os.access(path, os.X_OK):
            skip(path + " is not installed")
    try:
        import selenium  # noqa: F401
    except ImportError:
        skip("python3-selenium is not installed for " + sys.executable)
    os.makedirs(out_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="report_in_browser.")
    driver = None
    try:
        judge_page = os.path.join(out_dir, "report-range-xor.html")
        judge_report = judge(bin_dir, ["range-xor", os.path.join(bin_dir, "..", "libexec", "solver-suite", "slow-rangexor-naive"), "--scaling", "--domain", "program",
                                       "--tests",
                                       "sample/01-rangexor,secret/03-spare-cells-1x6,secret/06-mixed-50x50,"
                                       "secret/08-narrow-1000x1000,secret/15-long-assign-200000x200000"], judge_page)
        tube_page = os.path.join(out_dir, "report-tube-sort.html")
        # tube-sort's moves with the 4th turned round: the 5th is then impossible.
        swapped = os.path.join(bin_dir, "tube-sort") + " | awk 'NR == 5 { print $2, $1; next } { print }'"
        tube_report = judge(bin_dir, ["tube-sort", swapped, "--tests", "sample/01-tube-sort,secret/01-dealt-0"], tube_page)
        driver = browser(os.path.join(work, "profile"))
        check_judge_page(driver, os.path.abspath(judge_page), judge_report)
        driver.save_screenshot(os.path.join(out_dir, "report-range-xor.png"))
        check_tube_page(driver, os.path.abspath(tube_page), tube_report)
        driver.save_screenshot(os.path.join(out_dir, "report-tube-sort.png"))
        print("screenshots: " + os.path.join(out_dir, "report-range-xor.png") + ", report-tube-sort.png")
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d checks failed" % len(failures))
        sys.exit(1)


main()
