"""The phrase matching of images.holds_phrase, which needs no browser."""

import unittest

import images


class HoldsPhraseTest(unittest.TestCase):
    def test_misread_letters_within_the_tolerance_match_and_wrong_words_do_not(self):
        cases = [
            # Readings seen from tesseract 5.3 and 5.5 of the right pixels.
            ("Press G te shew and hide the camera's lag graph",
             "to show and hide the camera's lag graph", True),
            ("Press A or LEFT to turn the Ball to the lett", "to turn the ball to the left", True),
            ("Press Wor UP\nto roll", "W or UP to roll", True),
            ("Camera\n  Spring disabled\n", "Spring enabled", False),
            ("Camera\n  Spring enabled\n", "Spring disabled", False),
            ("Press H to display help", "Press H to hide help", False),
            ("lag 8-40 units, 5 s", "lag 0", False),
            ("", "display help", False),
        ]
        for text, phrase, holds in cases:
            with self.subTest(text=text, phrase=phrase):
                self.assertEqual(images.holds_phrase(text, phrase), holds)

    def test_exactly_the_tolerance_matches_and_one_more_does_not(self):
        self.assertEqual(images.phrase_tolerance("Spring enabled"), 1)
        self.assertTrue(images.holds_phrase("Sprlng enabled", "Spring enabled"))
        self.assertFalse(images.holds_phrase("Sprlng enabted", "Spring enabled"))


if __name__ == "__main__":
    unittest.main()
