"""The package's exception and warning classes, which the extension module raises."""


class LoadError(OSError):
    """A file that cannot be read or written: the message is the library's one-line reason,
    `filename` the file."""

    def __init__(self, reason, filename=None):
        super().__init__(reason)
        self.filename = filename

    def __str__(self):
        return self.args[0]


class LibraryWarning(UserWarning):
    """A message the library showed while it worked."""
