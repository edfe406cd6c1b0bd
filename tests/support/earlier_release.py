"""The files of the earlier releases built from this repository's history: each one's DLL, its assembly
manifest and the help file, from its own tree with its own build. A build is kept in its folder and built again
only when that folder lacks it or holds another commit; the upgrade tests of each Windows tree and the release
tests share them."""

import shutil
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# Each earlier release users upgrade from: the last commit of its version, and the version of the type
# library its DLL registers.
RELEASES = {
    "6.0": ("faa7815ca6095db8579eafad8dd95c1be18a703d", "1.0"),
    "6.1": ("503731411cfdd65594f06c0386531738750460e7", "1.1"),
}


class EarlierRelease:
    """The earlier tree (`source`, with its own release scripts) and what its build wrote, named as its
    release facts name it; `library` is the type library version it registers."""

    def __init__(self, work, release):
        self.source = work / "source"
        build = work / "build"
        facts = dict(line.split("=", 1) for line in (build / "release-facts.txt").read_text().splitlines())
        self.version = facts["version"]
        self.library = RELEASES[release][1]
        self.dll = build / "server" / "kalvor60.dll"
        self.manifest = build / "server" / facts["manifest"]
        self.help_file = build / "server" / facts["help_file"]

    def files(self):
        return [self.dll, self.manifest, self.help_file]


def earlier_release(toolchain, work, release):
    """Release `release` ("6.0", "6.1") built in `work`/earlier-`release` with the earlier tree's own toolchain
    file named like `toolchain`."""
    commit = RELEASES[release][0]
    work = work / f"earlier-{release}"
    source, build, stamp = work / "source", work / "build", work / "commit"
    if stamp.is_file() and stamp.read_text() == commit and (build / "release-facts.txt").is_file():
        kept = EarlierRelease(work, release)
        if all(f.is_file() for f in kept.files()):
            return kept
    shutil.rmtree(work, ignore_errors=True)
    source.mkdir(parents=True)
    archive = subprocess.run(["git", "-C", str(ROOT), "archive", commit], capture_output=True, check=True)
    subprocess.run(["tar", "-x", "-C", str(source)], input=archive.stdout, check=True)
    earlier_toolchain = source / "cmake" / Path(toolchain).name
    subprocess.run(["cmake", "-S", str(source), "-B", str(build), f"-DCMAKE_TOOLCHAIN_FILE={earlier_toolchain}"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build), "--target", "kalvor60", "kalvor_help", "-j4"], check=True,
                   stdout=subprocess.DEVNULL)
    built = EarlierRelease(work, release)
    if not built.version.startswith(f"{release}."):
        raise RuntimeError(f"commit {commit} builds version {built.version}, not {release}")
    stamp.write_text(commit)
    return built
