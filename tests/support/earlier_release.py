"""The files of an earlier release built from this repository's history: the DLL, its assembly manifest and
the help file of release 6.N, from the parent of the commit that made the project version 6.N+1. A build is
kept in its folder and built again only when that commit changes; the upgrade tests of each Windows tree and
the release tests share it."""

import shutil
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def _git(*args):
    return subprocess.run(["git", "-C", str(ROOT)] + list(args), capture_output=True, text=True,
                          check=True).stdout.strip()


def _earlier_commit(release):
    major, minor = release.split(".")
    following = rf"project\(kalvor60 VERSION {major}\.{int(minor) + 1}\."
    introduced = _git("log", "--format=%H", "-G", following, "--", "CMakeLists.txt")
    return _git("rev-parse", introduced.splitlines()[-1] + "^")


class EarlierRelease:
    """The earlier tree (`source`, with its own release scripts) and what its build wrote, named as its
    release facts name it."""

    def __init__(self, work):
        self.source = work / "source"
        build = work / "build"
        facts = dict(line.split("=", 1) for line in (build / "release-facts.txt").read_text().splitlines())
        self.version = facts["version"]
        self.dll = build / "server" / "kalvor60.dll"
        self.manifest = build / "server" / facts["manifest"]
        self.help_file = build / "server" / facts["help_file"]

    def files(self):
        return [self.dll, self.manifest, self.help_file]


def earlier_release(toolchain, work, release="6.0"):
    """The earlier release ("6.0", "6.1") built in `work` with the earlier tree's own toolchain file named like
    `toolchain`."""
    commit = _earlier_commit(release)
    source, build, stamp = work / "source", work / "build", work / "commit"
    if stamp.is_file() and stamp.read_text() == commit and (build / "release-facts.txt").is_file():
        kept = EarlierRelease(work)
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
    stamp.write_text(commit)
    return EarlierRelease(work)
