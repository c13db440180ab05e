"""The library's log in Python: warnings and notes through the logging
module (logger "velkora"), progress text (what a call asks for with its
loglevel argument) on sys.stdout, so that notebooks and redirections see it.
Installed when the package is imported."""

from __future__ import annotations

import logging
import sys

from ._errors import check
from ._library import LOG_CALLBACK, lib

logger = logging.getLogger("velkora")


def _route(level: int, message: bytes, _data) -> None:
    text = message.decode(errors="replace")
    if level == 0:
        sys.stdout.write(text)
    elif level == 1:
        logger.warning(text)
    else:
        logger.info(text)


# Kept alive for as long as the library may call it.
_callback = LOG_CALLBACK(_route)
lib.app_setLogCallback(_callback, None)


def set_log_level(level: int) -> None:
    """Which messages the library writes on its own: 0 none, 1 warnings (the
    default), 2 warnings and notes. Warnings reach the logger "velkora" at
    level WARNING, notes at INFO; the logger's own level and handlers decide
    from there. For the whole process."""
    check(lib.app_setLogLevel(int(level)), "app_setLogLevel")


def log_level() -> int:
    """The level set_log_level() set last (1 by default)."""
    return lib.app_logLevel()
