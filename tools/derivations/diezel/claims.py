"""What the checked records share: each claim printed as ok or FAIL, the script's exit status 1 if
any failed."""


class Claims:
    def __init__(self):
        self.ok = True

    def __call__(self, text, holds):
        self.ok &= bool(holds)
        print("%-4s %s" % ("ok" if holds else "FAIL", text))

    def status(self):
        return 0 if self.ok else 1
