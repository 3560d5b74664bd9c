#!/usr/bin/env python3
"""Draws the 79 emoticon pictures of the composer: composer/emoticons/1.gif ... 79.gif.

Picture n shows the emoticon whose shortcut sits at image index n - 1 of the palette. Every picture is 19 x 19
pixels on a transparent background, drawn in one style: round yellow faces and objects with a dark brown
outline, lit from the top left. The output is the same bytes on every run.

    python3 tools/assets/make_emoticons.py [--out DIR] [--list]
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gif  # noqa: E402
from pixelart import Canvas, darker, lighter, to_indices, turned  # noqa: E402

SIZE = 19

# The shortcut of each image index; picture file k + 1 belongs to index k.
SHORTCUTS = [
    ":)", ":D", ":O", ":P", ";)", ":-#", "(H)", "8-|", "<:o)",
    "(brb)", "^o)", ":-S", "*-)", ":-|", "8-)", ":^)", ":-(", ":'(",
    "|-)", ":-*", ":-$", ":@", "+o(", "8o|", "(a)", "(6)", "(co)",
    ":-[", "(^)", "(pi)", "(pl)", "(||)", "(b)", "(d)", "(c)", "(l)",
    "(u)", "(k)", "(g)", "(e)", "(f)", "(w)", "(y)", "(n)", "(t)",
    "(i)", "(yn)", "(z)", "(x)", "({)", "(})", "(m)", "(h5)", "(mp)",
    "(&)", "(@)", "(tu)", "(p)", "(~)", "(8)", "(o)", "(ci)", "(ip)",
    "(#)", "(r)", "(s)", "(*)", "(st)", "(li)", "(um)", "(sn)", "(bah)",
    "(%)", "(?)", "(xx)", "(au)", "(ap)", "(mo)", "(so)",
]

# --- colours ---------------------------------------------------------------------------------------------
OUT = (66, 40, 14)  # the outline of everything, and the ink of the faces
WHITE = (255, 255, 255)
BLACK = (28, 26, 30)
MOUTH = (150, 34, 30)
TONGUE = (240, 104, 118)
BLUSH = (250, 120, 120)
TEAR = (96, 176, 250)
GREY = (176, 180, 188)
DGREY = (92, 96, 106)
RED = (226, 38, 48)
ORANGE = (250, 150, 30)
YELLOW = (255, 212, 36)
GOLD = (255, 226, 90)
GREEN = (70, 170, 60)
BLUE = (60, 120, 220)
SKY = (130, 200, 250)
BROWN = (150, 92, 44)
SKIN = (255, 214, 170)
PINK = (244, 120, 180)
PURPLE = (140, 80, 200)

FACE_YELLOW = ((255, 246, 160), (255, 212, 36), (238, 160, 20))
FACE_RED = ((255, 150, 120), (238, 70, 46), (196, 36, 24))
FACE_GREEN = ((214, 240, 160), (160, 206, 84), (110, 164, 60))
FACE_PURPLE = ((208, 160, 244), (156, 96, 214), (112, 62, 172))

INK = {
    "#": OUT, "w": WHITE, "r": MOUTH, "t": TONGUE, "p": BLUSH, "b": TEAR, "k": BLACK, "g": GREY,
    "G": DGREY, "R": RED, "o": ORANGE, "y": FACE_YELLOW[1], "Y": FACE_YELLOW[0], "B": BLUE, "s": SKY,
}

DRAWINGS = {}


def draws(shortcut):
    def register(fn):
        DRAWINGS[shortcut] = fn
        return fn

    return register


def face(c, cx=9.5, cy=9.5, r=9.45, tones=FACE_YELLOW):
    """The round face: a lit disc with the dark outline."""
    hi, mid, lo = tones
    disc = c.circle(cx, cy, r)

    def colour(x, y):
        px, py = x + 0.5, y + 0.5
        if (px - (cx - r * 0.36)) ** 2 + (py - (cy - r * 0.42)) ** 2 < (r * 0.34) ** 2:
            return hi
        if (px - (cx - r * 0.3)) ** 2 + (py - (cy - r * 0.3)) ** 2 > (r * 1.02) ** 2:
            return lo
        return mid

    c.paint(disc, colour)
    c.paint(c.edge(disc), OUT)
    return disc


def ink(c, x, y, *rows):
    c.mask(x, y, rows, INK)


# Features of the standard face (centre 9.5, 9.5), as hand-drawn masks.
def eyes(c, dy=0):
    ink(c, 6, 5 + dy, "##...##", "##...##", "##...##")


def smile(c, dy=0):
    ink(c, 4, 11 + dy, "#.........#", ".#.......#.", "..##...##..", "....###....")


def frown(c, dy=0):
    ink(c, 5, 12 + dy, "...###...", ".##...##.", "#.......#")


def happy_eyes(c, dy=0):
    ink(c, 5, 6 + dy, ".##...##.", "#..#.#..#")


# --- faces ----------------------------------------------------------------------------------------------
@draws(":)")
def _(c):
    face(c)
    eyes(c)
    smile(c)


@draws(":D")
def _(c):
    face(c)
    eyes(c)
    ink(c, 3, 10,
        "#############",
        "#wwwwwwwwwww#",
        ".#rrrrrrrrr#.",
        ".#rrrrrrrrr#.",
        "..##rtttr##..",
        "....#####....")


@draws(":O")
def _(c):
    face(c)
    ink(c, 4, 3, ".##.....##.", "#..#...#..#")
    ink(c, 5, 5, ".##...##.", "#ww#.#ww#", "#w##.#w##", "#w##.#w##", ".##...##.")
    ink(c, 7, 11, ".###.", "#rrr#", "#rrr#", "#rrr#", ".###.")


@draws(":P")
def _(c):
    face(c)
    eyes(c)
    ink(c, 4, 11,
        "#.........#",
        ".#########.",
        "....#ttt#..",
        "....#tRt#..",
        ".....###...")


@draws(";)")
def _(c):
    face(c)
    ink(c, 6, 5, "##.....", "##.....", "##.....")
    ink(c, 10, 6, ".##.", "#..#")
    smile(c)


@draws(":-#")
def _(c):
    face(c)
    eyes(c)
    ink(c, 4, 11,
        ".#.#.#.#.#.",
        "###########",
        ".#.#.#.#.#.")
    ink(c, 14, 11, "gg", "Gg", "gG")


@draws("(H)")
def _(c):
    face(c)
    ink(c, 1, 5,
        "#################",
        "..#kkkkk#kkkkk#..",
        "..#kwkkk#kwkkk#..",
        "...#kkk#.#kkk#...",
        "....###...###....")
    ink(c, 5, 12, "#.......#", ".#wwwww#.", "..#####..")


@draws("8-|")
def _(c):
    face(c)
    for ex in (6.0, 13.0):
        lens = c.circle(ex, 7.5, 3.2)
        c.paint(lens, (226, 244, 255))
        c.paint(c.edge(lens), OUT)
    ink(c, 8, 6, "###")
    ink(c, 5, 7, "##.....##")
    ink(c, 5, 8, "##.....##")
    ink(c, 5, 12, "#########", "..#ww#ww#", "..#######")


@draws("<:o)")
def _(c):
    face(c, 9.0, 11.0, 7.9)
    ink(c, 5, 8, "##...##", "##...##", "##...##")
    ink(c, 4, 14, "#.......#", ".##...##.", "...###...")
    nose = c.circle(9.0, 12.4, 1.8)
    c.obj(nose, RED, OUT, "round")
    hat = c.poly([(4.0, 5.0), (11.6, -0.4), (15.2, 6.2)])
    c.paint(hat, lambda x, y: (PINK if int((x * 0.55 + y + 0.4) // 1.7) % 2 else SKY))
    c.paint(c.edge(hat), OUT)
    ball = c.circle(11.6, 1.2, 1.6)
    c.obj(ball, GOLD, OUT, "flat")


@draws("^o)")
def _(c):
    face(c)
    ink(c, 4, 2, ".###.", "#...#")
    ink(c, 11, 4, "####")
    ink(c, 6, 5, "##...##", "##...##", "##...##")
    ink(c, 6, 11, "......#", "....##.", "#####..")


@draws(":-S")
def _(c):
    face(c)
    eyes(c)
    ink(c, 3, 11,
        "............#",
        "..###.....##.",
        ".#...#...#...",
        "#.....###....")


@draws("*-)")
def _(c):
    face(c, 8.0, 11.0, 7.9)
    ink(c, 5, 7, "..##...##", "..##...##")
    ink(c, 6, 5, "##")
    ink(c, 10, 5, "###")
    ink(c, 6, 14, "####")
    c.obj(c.circle(13.2, 9.0, 1.0), WHITE, OUT, "flat")
    c.obj(c.circle(14.6, 7.0, 1.3), WHITE, OUT, "flat")
    bubble = c.circle(12.6, 3.4, 2.4) | c.circle(15.2, 2.6, 2.6) | c.circle(16.6, 4.6, 2.0) | c.circle(14.0, 4.8, 2.0)
    c.obj(bubble, WHITE, OUT, "flat")


@draws(":-|")
def _(c):
    face(c)
    ink(c, 5, 6, "####.####", ".##...##.", ".##...##.")
    ink(c, 6, 13, "#######")


@draws("8-)")
def _(c):
    face(c)
    for ex in (6.0, 13.0):
        ball = c.ellipse(ex, 7.2, 2.6, 3.2)
        c.paint(ball, WHITE)
        c.paint(c.edge(ball), OUT)
    ink(c, 5, 5, "##.....##", "##.....##")
    ink(c, 7, 13, "#####", ".....#")


@draws(":^)")
def _(c):
    face(c, 9.5, 8.8, 7.9)
    ink(c, 5, 3, ".##...##.", "#..#.#..#")
    ink(c, 6, 5, "##...##", "##...##", "##...##")
    ink(c, 6, 11, "..##...", "##..###")
    hand = [".#.#.", "#y#y#", "#yyy#", "#yyy#", ".###."]
    c.mask(0, 12, hand, dict(INK, y=FACE_YELLOW[1]))
    c.mask(14, 12, hand, dict(INK, y=FACE_YELLOW[1]))


@draws(":-(")
def _(c):
    face(c)
    eyes(c)
    frown(c)


@draws(":'(")
def _(c):
    face(c)
    ink(c, 4, 4, "##.......##", "..##...##..")
    ink(c, 6, 6, "##...##", "##...##")
    ink(c, 5, 12, "...###...", ".##...##.", "#.......#")
    for tx in (5, 13):
        ink(c, tx, 8, ".b.", ".b.", "bbb", "bsb", "bbb", ".b.")


@draws("|-)")
def _(c):
    face(c, 8.6, 10.4, 8.4)
    ink(c, 4, 8, "###...###", ".#.....#.")
    ink(c, 7, 13, ".##.", "#rr#", ".##.")
    ink(c, 13, 0, "#####", "...#.", "..#..", ".#...", "#####")
    ink(c, 15, 6, "###", ".#.", "###")


@draws(":-*")
def _(c):
    face(c)
    happy_eyes(c)
    ink(c, 3, 10, "pp.........pp", "pp.........pp")
    lips = c.ellipse(10.5, 13.0, 2.2, 1.7)
    c.obj(lips, RED, OUT, "round")
    ink(c, 9, 13, "..#")
    heart = c.circle(14.6, 4.6, 1.3) | c.circle(16.8, 4.6, 1.3) | c.poly([(13.3, 5.0), (18.1, 5.0), (15.7, 7.8)])
    c.obj(heart, RED, OUT, "flat")


@draws(":-$")
def _(c):
    face(c)
    ink(c, 4, 4, "..##...##..", "##.......##")
    ink(c, 6, 7, "##...##", "##...##")
    ink(c, 2, 10, "ppp.........ppp", "ppp.........ppp")
    ink(c, 6, 13, ".#.#.#.", "#.#.#.#")


@draws(":@")
def _(c):
    face(c, tones=FACE_RED)
    ink(c, 4, 3, "##.......##", ".##.....##.", "..##...##..")
    ink(c, 6, 6, "##...##", "##...##")
    ink(c, 5, 11, "..#####..", ".#wwwww#.", "#rrrrrrr#", "#########")


@draws("+o(")
def _(c):
    face(c, tones=FACE_GREEN)
    ink(c, 5, 5, "####.####", ".##...##.", "...........")
    ink(c, 4, 12, "..#.....#..", ".#.#...#.#.", "#...###...#")
    stick = c.line([(11.0, 12.5), (17.6, 17.6)], 1.9)
    c.obj(stick, WHITE, OUT, "flat")
    bulb = c.circle(11.2, 12.6, 1.6)
    c.obj(bulb, RED, OUT, "flat")


@draws("8o|")
def _(c):
    face(c)
    ink(c, 4, 3, "##.......##", ".##.....##.", "..##...##..")
    ink(c, 6, 6, "##...##", "##...##")
    ink(c, 4, 10,
        "###########",
        "#ww#ww#ww##",
        "###########",
        "#ww#ww#ww##",
        "###########")
    ink(c, 4, 11, "#ww#ww#ww#w#")
    ink(c, 4, 13, "#ww#ww#ww#w#")


@draws("(a)")
def _(c):
    face(c, 9.5, 10.6, 8.4)
    halo = c.ellipse(9.5, 2.2, 6.4, 2.0) - c.ellipse(9.5, 2.2, 4.2, 0.9)
    c.paint(halo, GOLD)
    c.paint(c.edge(halo), (214, 160, 20))
    ink(c, 5, 7, ".##...##.", "#..#.#..#")
    ink(c, 4, 12, "#.........#", ".#.......#.", "..##...##..", "....###....")


@draws("(6)")
def _(c):
    face(c, 9.5, 10.6, 8.3, FACE_PURPLE)
    for pts in ([(2.0, 6.8), (6.2, 3.2), (1.2, 0.2)], [(17.0, 6.8), (12.8, 3.2), (17.8, 0.2)]):
        horn = c.poly(pts)
        c.obj(horn, (214, 40, 60), OUT, "flat")
    ink(c, 5, 5, "##.....##", ".##...##.")
    ink(c, 6, 7, "##...##", "##...##")
    ink(c, 4, 12, "###########", ".#wwwwwwww#", "..#rrrrr#..", "...#####...")
    ink(c, 4, 13, ".#w#w#w#w#.")


# --- things ---------------------------------------------------------------------------------------------
@draws("(brb)")
def _(c):
    post = c.rect(8, 12, 10, 18)
    c.obj(post, BROWN, OUT, "diag")
    board = c.rrect(1.0, 1.5, 18.0, 13.5, 2.5)
    c.obj(board, (70, 150, 240), OUT, "vert")
    arrow = c.arc(11.5, 7.5, 3.2, 3.0, -90, 90, 1.6) | c.line([(6.5, 10.5), (11.5, 10.5)], 1.6) | c.line(
        [(6.5, 4.5), (11.5, 4.5)], 1.6)
    head = c.poly([(3.6, 4.5), (7.4, 1.9), (7.4, 7.1)])
    c.paint(arrow | head, WHITE)


@draws("(co)")
def _(c):
    base = c.rrect(3.5, 15.5, 15.5, 18.5, 1.0)
    c.obj(base, GREY, OUT, "vert")
    neck = c.rect(8, 13, 10, 15)
    c.obj(neck, GREY, OUT, "flat")
    case = c.rrect(0.5, 0.5, 18.5, 14.5, 1.8)
    c.obj(case, (214, 216, 222), OUT, "diag")
    screen = c.rect(3, 3, 15, 11)
    c.obj(screen, (50, 110, 210), OUT, "diag", 0.35)
    c.paint(c.line([(5.0, 9.5), (9.5, 4.5)], 1.2), (150, 200, 255))
    ink(c, 15, 12, "o")


@draws(":-[")
def _(c):
    wing_l = c.poly([(9.5, 6.0), (4.0, 3.0), (0.3, 5.0), (0.8, 10.5), (2.5, 9.5), (3.6, 12.0), (5.2, 10.8),
                     (7.0, 13.5), (9.5, 12.0)])
    wing_r = c.poly([(19 - x, y) for x, y in [(9.5, 6.0), (4.0, 3.0), (0.3, 5.0), (0.8, 10.5), (2.5, 9.5),
                                              (3.6, 12.0), (5.2, 10.8), (7.0, 13.5), (9.5, 12.0)]])
    body = c.ellipse(9.5, 10.0, 3.2, 5.5) | c.poly([(6.6, 7.0), (6.4, 2.2), (8.6, 5.0)]) | c.poly(
        [(12.4, 7.0), (12.6, 2.2), (10.4, 5.0)])
    bat = (96, 70, 130)
    c.obj(wing_l | wing_r, darker(bat, 0.1), OUT, "diag")
    c.paint(c.line([(9.0, 7.0), (3.8, 4.2), (2.5, 9.5)], 1.0) | c.line([(10.0, 7.0), (15.2, 4.2), (16.5, 9.5)], 1.0),
            darker(bat, 0.35))
    c.obj(body, bat, OUT, "round")
    ink(c, 7, 7, "w...w", "R...R")
    ink(c, 8, 11, "w.w")


@draws("(^)")
def _(c):
    cake = c.rrect(1.5, 8.5, 17.5, 18.5, 1.5)
    c.obj(cake, (250, 226, 180), OUT, "diag")
    icing = c.rrect(1.5, 8.5, 17.5, 12.0, 1.5) | c.circle(4.0, 12.2, 1.4) | c.circle(9.5, 12.6, 1.5) | c.circle(
        14.6, 12.2, 1.4)
    c.obj(icing, PINK, OUT, "vert")
    c.paint(c.rect(2, 15, 16, 15), (200, 120, 90))
    candle = c.rect(8, 3, 10, 8)
    c.paint(candle, lambda x, y: (WHITE if y % 2 else SKY))
    c.paint(c.edge(candle), OUT)
    flame = c.ellipse(9.5, 1.6, 1.3, 1.8)
    c.obj(flame, ORANGE, (214, 90, 20), "flat")
    c.paint({(9, 1), (9, 2)}, GOLD)


@draws("(pi)")
def _(c):
    slice_ = c.poly([(0.8, 3.2), (18.2, 3.2), (9.5, 18.5)])
    c.obj(slice_, (255, 208, 80), OUT, "diag", 0.3)
    crust = c.rrect(0.3, 0.8, 18.7, 4.6, 1.8)
    c.obj(crust, (210, 140, 60), OUT, "vert")
    for px, py in ((6.5, 7.5), (12.5, 8.0), (9.5, 12.5)):
        c.obj(c.circle(px, py, 1.7), (206, 50, 40), darker((206, 50, 40), 0.3), "flat")
    ink(c, 4, 10, "G")
    ink(c, 13, 11, "G")


@draws("(pl)")
def _(c):
    plate = c.circle(9.5, 10.0, 6.6)
    c.obj(plate, (246, 246, 250), OUT, "round", 0.2)
    rim = c.circle(9.5, 10.0, 4.3)
    c.paint(c.edge(rim), (190, 200, 216))
    fork = c.rect(1, 8, 1, 17) | c.mask_region(0, 2, ["#.#", "#.#", "#.#", "#.#", "###", ".#."], "#")
    c.paint(c.grow(fork, False), OUT)
    c.paint(fork, GREY)
    knife = c.poly([(16.2, 1.5), (18.5, 3.0), (18.5, 10.0), (17.8, 10.0), (17.8, 17.5), (16.6, 17.5), (16.6, 10.0)])
    c.obj(knife, GREY, OUT, "flat")


@draws("(||)")
def _(c):
    c.paint(c.line([(4.0, 0.8), (14.8, 10.0)], 1.8) | c.line([(7.5, 0.6), (16.6, 9.2)], 1.8), OUT)
    c.paint(c.line([(4.0, 0.8), (14.8, 10.0)], 0.6) | c.line([(7.5, 0.6), (16.6, 9.2)], 0.6), (214, 160, 90))
    rice = c.ellipse(9.5, 9.8, 7.6, 3.6)
    c.obj(rice, WHITE, OUT, "round", 0.0, 0.1)
    bowl = c.shape(lambda x, y: y >= 10.2 and ((x - 9.5) / 8.8) ** 2 + ((y - 10.2) / 7.8) ** 2 <= 1)
    c.obj(bowl, (214, 56, 40), OUT, "diag")
    c.paint(c.rect(4, 13, 14, 13), GOLD)
    c.paint(c.line([(4.0, 0.8), (12.6, 8.2)], 1.8) | c.line([(7.5, 0.6), (14.0, 6.8)], 1.8), OUT)
    c.paint(c.line([(4.2, 1.0), (12.6, 8.2)], 0.7, 0.3) | c.line([(7.7, 0.8), (14.0, 6.8)], 0.7, 0.3),
            (214, 160, 90))


@draws("(b)")
def _(c):
    handle = c.rrect(10.5, 6.5, 17.5, 15.0, 3.0) - c.rrect(12.6, 8.6, 15.5, 12.8, 1.0)
    c.obj(handle, (236, 236, 244), OUT, "flat")
    glass = c.rrect(2.5, 5.0, 13.5, 18.5, 1.2)
    c.obj(glass, (246, 176, 30), OUT, "diag")
    c.paint(c.rect(5, 8, 5, 16), (255, 220, 120))
    for bx, by in ((8, 14), (10, 10), (7, 11)):
        c.paint({(bx, by)}, (255, 236, 170))
    foam = c.circle(4.2, 4.6, 2.5) | c.circle(8.0, 3.4, 3.0) | c.circle(11.8, 4.4, 2.6) | c.rect(2, 4, 13, 6)
    c.obj(foam, WHITE, OUT, "flat")
    c.paint({(7, 2), (8, 2), (4, 4)}, (255, 255, 255))
    c.paint({(11, 6), (6, 6)}, (226, 226, 230))


@draws("(d)")
def _(c):
    stem = c.rect(9, 10, 10, 16)
    c.obj(stem, (220, 236, 250), OUT, "flat")
    foot = c.ellipse(9.5, 17.3, 5.0, 1.4)
    c.obj(foot, (220, 236, 250), OUT, "flat")
    bowl = c.poly([(0.8, 2.0), (18.2, 2.0), (9.5, 11.5)])
    c.obj(bowl, (220, 236, 250), OUT, "flat")
    drink = c.poly([(3.2, 4.3), (15.8, 4.3), (9.5, 10.2)])
    c.obj(drink, (240, 80, 140), None, "diag")
    c.paint(c.line([(12.5, 0.5), (6.5, 8.0)], 1.0), OUT)
    olive = c.circle(8.2, 6.0, 1.9)
    c.obj(olive, (120, 170, 40), OUT, "round")
    c.paint({(8, 6)}, RED)


@draws("(c)")
def _(c):
    saucer = c.ellipse(9.5, 16.3, 9.0, 2.3)
    c.obj(saucer, (236, 240, 248), OUT, "vert")
    handle = c.rrect(12.0, 7.0, 18.2, 13.6, 2.8) - c.rrect(14.0, 9.0, 16.2, 11.6, 0.8)
    c.obj(handle, WHITE, OUT, "flat")
    cup = c.shape(lambda x, y: 6.0 <= y <= 16.0 and 2.0 <= x <= 15.0 and (
        y < 11.0 or ((x - 8.5) / 6.5) ** 2 + ((y - 11.0) / 5.0) ** 2 <= 1))
    c.obj(cup, WHITE, OUT, "diag", 0.0, 0.1)
    coffee = c.ellipse(8.5, 7.2, 5.6, 1.3)
    c.paint(coffee, (120, 70, 30))
    c.paint(c.rect(3, 11, 14, 11), (220, 70, 50))
    steam = c.line([(6.0, 4.6), (5.2, 3.2), (6.4, 1.8), (5.6, 0.4)], 1.0) | c.line(
        [(10.0, 4.6), (9.2, 3.2), (10.4, 1.8), (9.6, 0.4)], 1.0)
    c.paint(steam, (170, 176, 190))


def heart_shape(c, cx=9.5, top=2.0, size=1.0):
    r = 4.4 * size
    return c.circle(cx - 3.5 * size, top + r, r) | c.circle(cx + 3.5 * size, top + r, r) | c.poly(
        [(cx - 7.4 * size, top + r + 1.6 * size), (cx + 7.4 * size, top + r + 1.6 * size),
         (cx, top + 15.6 * size)])


@draws("(l)")
def _(c):
    heart = heart_shape(c, 9.5, 1.2, 1.04)
    c.obj(heart, RED, OUT, "round", 0.5, 0.25)


@draws("(u)")
def _(c):
    heart = heart_shape(c, 9.5, 1.6, 0.96)
    crack = [(9.5, 2.0), (8.0, 6.0), (11.0, 9.5), (8.6, 13.0), (9.6, 18.0)]

    def left_of(x, y):
        for (ax, ay), (bx, by) in zip(crack, crack[1:]):
            if ay <= y + 0.5 <= by:
                t = (y + 0.5 - ay) / (by - ay)
                return x + 0.5 < ax + t * (bx - ax)
        return x < 9.5

    left = {p for p in heart if left_of(*p)}
    right = heart - left
    left = {(x - 1, y + 1) for x, y in left}
    right = {(x + 1, y) for x, y in right}
    c.obj(left, RED, OUT, "round", 0.5, 0.3)
    c.obj(right, RED, OUT, "round", 0.5, 0.3)


@draws("(k)")
def _(c):
    upper = c.poly([(0.6, 9.6), (4.0, 5.4), (7.2, 4.8), (9.5, 6.4), (11.8, 4.8), (15.0, 5.4), (18.4, 9.6),
                    (9.5, 10.0)])
    lower = c.shape(lambda x, y: y >= 9.4 and ((x - 9.5) / 8.6) ** 2 + ((y - 9.4) / 5.4) ** 2 <= 1)
    c.obj(upper, (222, 36, 70), OUT, "diag")
    c.obj(lower, (222, 36, 70), OUT, "round", 0.45)
    c.paint(c.line([(1.5, 9.6), (9.5, 10.2), (17.5, 9.6)], 1.0), (120, 10, 30))


@draws("(g)")
def _(c):
    box = c.rect(2, 9, 16, 18)
    c.obj(box, (200, 60, 180), OUT, "diag")
    lid = c.rect(1, 6, 17, 9)
    c.obj(lid, (214, 80, 196), OUT, "diag")
    c.paint(c.rect(8, 7, 10, 17), GOLD)
    c.paint(c.rect(8, 6, 10, 6) | c.rect(8, 18, 10, 18), OUT)
    c.paint(c.rect(8, 9, 10, 9), OUT)
    for pts in ([(9.5, 5.5), (3.2, 1.2), (3.4, 5.6)], [(9.5, 5.5), (15.8, 1.2), (15.6, 5.6)]):
        loop = c.poly(pts)
        c.obj(loop, GOLD, OUT, "flat")
    c.obj(c.circle(9.5, 5.0, 1.4), GOLD, OUT, "flat")


@draws("(e)")
def _(c):
    env = c.rect(0, 3, 18, 15)
    c.obj(env, (250, 246, 230), OUT, "vert", 0.3, 0.08)
    c.paint(c.line([(0.5, 15.0), (7.0, 9.0)], 1.0) | c.line([(18.5, 15.0), (12.0, 9.0)], 1.0), (200, 190, 170))
    flap = c.poly([(0.5, 3.5), (18.5, 3.5), (9.5, 11.5)])
    c.obj(flap, (242, 236, 214), OUT, "flat")
    seal = c.circle(9.5, 10.5, 1.9)
    c.obj(seal, RED, OUT, "flat")


@draws("(f)")
def _(c):
    stem = c.line([(9.5, 9.0), (9.0, 13.0), (9.5, 18.2)], 1.8)
    c.obj(stem, GREEN, darker(GREEN, 0.45), "flat")
    leaf = c.ellipse(13.2, 13.8, 3.4, 1.6, -35)
    c.obj(leaf, GREEN, darker(GREEN, 0.45), "diag")
    leaf2 = c.ellipse(5.6, 15.0, 2.8, 1.3, 35)
    c.obj(leaf2, GREEN, darker(GREEN, 0.45), "diag")
    head = c.circle(9.5, 6.3, 5.6)
    c.obj(head, (226, 30, 56), OUT, "round")
    petals = c.arc(9.5, 6.5, 2.6, 2.2, 200, 520, 1.0) | c.arc(9.7, 6.2, 1.1, 1.0, 0, 300, 1.0)
    c.paint(petals, (150, 10, 30))
    c.paint(c.line([(5.0, 4.0), (6.4, 9.4)], 1.0), (150, 10, 30))


@draws("(w)")
def _(c):
    stem = c.line([(5.0, 18.3), (5.6, 12.0), (7.4, 7.0), (10.8, 5.0), (13.8, 7.0)], 1.8)
    c.obj(stem, (120, 140, 50), darker((120, 140, 50), 0.45), "flat")
    leaf = c.ellipse(3.2, 13.0, 2.8, 1.2, 70)
    c.obj(leaf, (140, 130, 50), darker((140, 130, 50), 0.45), "diag")
    head = c.ellipse(14.2, 10.6, 3.6, 4.2, 20)
    c.obj(head, (140, 50, 60), OUT, "round")
    c.paint(c.line([(13.0, 8.5), (14.0, 12.8)], 1.0), (90, 24, 34))
    petal = c.ellipse(12.0, 17.2, 2.0, 1.0, 15)
    c.obj(petal, (140, 50, 60), OUT, "flat")


def thumb_up(c):
    sleeve = c.rect(1, 10, 4, 18)
    c.obj(sleeve, BLUE, OUT, "diag")
    fist = c.rrect(4.0, 8.0, 16.5, 18.6, 2.2)
    c.obj(fist, FACE_YELLOW[1], OUT, "diag")
    thumb = c.rrect(5.0, 0.6, 10.0, 10.5, 2.4)
    c.obj(thumb, FACE_YELLOW[1], OUT, "diag")
    for y in (11, 14, 16):
        c.paint(c.rect(10, y, 15, y), OUT)
    c.paint({(9, 8), (9, 9)}, OUT)


@draws("(y)")
def _(c):
    thumb_up(c)


@draws("(n)")
def _(c):
    thumb_up(c)
    c.vflip()


@draws("(t)")
def _(c):
    base = c.poly([(3.5, 7.0), (15.5, 7.0), (18.4, 18.4), (0.6, 18.4)])
    c.obj(base, RED, OUT, "diag")
    dial = c.circle(9.5, 12.8, 4.0)
    c.obj(dial, WHITE, OUT, "flat")
    for k in range(8):
        a = math.radians(k * 40 - 200)
        c.paint({(int(9.5 + 2.3 * math.cos(a)), int(12.8 + 2.3 * math.sin(a)))}, DGREY)
    c.paint({(9, 12)}, RED)
    handset = c.rrect(0.5, 1.0, 18.5, 4.2, 1.6) | c.rrect(0.5, 1.0, 4.8, 7.0, 1.6) | c.rrect(14.2, 1.0, 18.5, 7.0,
                                                                                            1.6)
    c.obj(handset, darker(RED, 0.1), OUT, "vert")


@draws("(i)")
def _(c):
    base = c.rect(6, 12, 12, 17)
    c.paint(base, lambda x, y: GREY if y % 2 else DGREY)
    c.paint(c.edge(base), OUT)
    tip = c.rect(8, 18, 10, 18)
    c.paint(tip, OUT)
    glass = c.circle(9.5, 7.0, 6.4) | c.poly([(5.0, 10.0), (14.0, 10.0), (12.6, 12.5), (6.4, 12.5)])
    c.obj(glass, (255, 240, 130), OUT, "round", 0.6, 0.1)
    c.paint(c.line([(7.5, 11.5), (7.5, 8.0), (8.5, 6.5), (9.5, 8.0), (10.5, 6.5), (11.5, 8.0), (11.5, 11.5)], 1.0),
            ORANGE)


@draws("(yn)")
def _(c):
    palm = c.rrect(4.5, 9.0, 15.5, 18.6, 2.6)
    c.obj(palm, FACE_YELLOW[1], OUT, "diag")
    middle = c.line([(10.5, 10.5), (7.4, 1.8)], 3.4)
    c.obj(middle, FACE_YELLOW[1], OUT, "diag")
    index = c.line([(7.0, 10.8), (11.6, 2.0)], 3.4)
    c.obj(index, FACE_YELLOW[1], OUT, "diag")
    thumb = c.line([(5.0, 15.0), (11.0, 13.0)], 3.0)
    c.obj(thumb, FACE_YELLOW[1], OUT, "diag")
    c.paint(c.rect(12, 12, 15, 12) | c.rect(12, 15, 15, 15), OUT)


def person(c, shirt, hair, long_hair, cx=9.5, cy=7.5):
    if long_hair:
        back = c.ellipse(cx, cy + 2.0, 6.8, 7.6)
        c.obj(back, hair, OUT, "diag")
    body = c.ellipse(cx, 20.5, 8.6, 6.6)
    c.obj(body, shirt, OUT, "diag")
    head = c.circle(cx, cy, 5.4)
    c.obj(head, SKIN, OUT, "round")
    top = c.circle(cx, cy - 1.2, 5.6) & c.shape(lambda x, y: y < cy - 1.4 + 0.35 * abs(x - cx - 1.5) - 0.3)
    c.obj(top, hair, OUT, "vert")
    c.paint({(int(cx) - 2, int(cy)), (int(cx) + 2, int(cy))}, OUT)
    c.paint({(int(cx) - 1, int(cy) + 3), (int(cx), int(cy) + 3), (int(cx) + 1, int(cy) + 3), (int(cx) - 2, int(cy) + 2),
             (int(cx) + 2, int(cy) + 2)}, OUT)


@draws("(z)")
def _(c):
    person(c, BLUE, (130, 80, 40), False)


@draws("(x)")
def _(c):
    person(c, PINK, (230, 150, 40), True)
    bow = c.poly([(12.5, 1.5), (16.8, 0.2), (16.8, 4.6)]) | c.poly([(12.5, 1.5), (9.0, 0.2), (9.0, 4.6)])
    c.obj(bow, RED, OUT, "flat")


def hugger(c, shirt, hair, long_hair):
    """A figure on the right that holds a heart in its arms."""
    if long_hair:
        back = c.ellipse(13.4, 6.4, 4.8, 5.8)
        c.obj(back, hair, OUT, "diag")
    body = c.rrect(9.5, 9.5, 18.6, 20.0, 3.4)
    c.obj(body, shirt, OUT, "diag")
    head = c.circle(13.4, 5.0, 4.2)
    c.obj(head, SKIN, OUT, "round")
    top = c.circle(13.4, 4.4, 4.4) & c.shape(lambda x, y: y < 3.4 + 0.45 * (x - 10.4))
    c.obj(top, hair, OUT, "vert")
    c.paint({(12, 5), (15, 5), (13, 7), (14, 7)}, OUT)
    heart = heart_shape(c, 5.6, 4.0, 0.74)
    c.obj(heart, RED, OUT, "round", 0.5, 0.25)
    arm = c.line([(11.0, 13.0), (7.0, 14.8), (3.0, 14.2)], 2.6)
    c.obj(arm, shirt, OUT, "flat")
    hand = c.circle(2.4, 13.6, 1.6)
    c.obj(hand, SKIN, OUT, "flat")


@draws("({)")
def _(c):
    hugger(c, BLUE, (130, 80, 40), False)


@draws("(})")
def _(c):
    hugger(c, PINK, (230, 150, 40), True)
    c.hflip()


@draws("(m)")
def _(c):
    back = c.ellipse(12.0, 6.2, 6.6, 5.0) | c.poly([(15.0, 9.0), (17.8, 13.8), (11.5, 10.4)])
    c.obj(back, (110, 200, 110), OUT, "diag")
    front = c.ellipse(7.6, 9.2, 7.2, 5.2) | c.poly([(3.0, 12.0), (1.0, 18.2), (8.0, 13.6)])
    c.obj(front, (236, 246, 255), OUT, "diag", 0.4, 0.08)
    for dx in (4, 7, 10):
        c.paint(c.rect(dx, 9, dx + 1, 10), BLUE)


@draws("(h5)")
def _(c):
    fingers = [c.line([(5.2, 11.0), (4.0, 3.8)], 2.8), c.line([(8.2, 10.0), (7.8, 1.6)], 2.8),
               c.line([(11.2, 10.0), (11.6, 1.4)], 2.8), c.line([(13.8, 11.0), (15.2, 4.0)], 2.8),
               c.line([(5.0, 14.6), (1.6, 9.8)], 2.8)]
    palm = c.rrect(3.5, 8.5, 15.5, 18.6, 3.5)
    for f in fingers:
        c.obj(f, FACE_YELLOW[1], OUT, "diag")
    c.obj(palm, FACE_YELLOW[1], OUT, "round")
    c.paint({(6, 9), (9, 9), (12, 9), (10, 14), (9, 15), (8, 15)}, FACE_YELLOW[2])


@draws("(mp)")
def _(c):
    body = c.rrect(4.5, 0.5, 14.5, 18.5, 2.0)
    c.obj(body, (70, 74, 90), OUT, "diag", 0.3)
    screen = c.rect(6, 2, 12, 8)
    c.obj(screen, (150, 230, 180), OUT, "diag", 0.3, 0.1)
    for ky in (10, 12, 14, 16):
        for kx in (6, 9, 12):
            c.paint(c.rect(kx, ky, kx + 1, ky), (214, 218, 230))


@draws("(&)")
def _(c):
    tan, dark = (214, 156, 90), (130, 80, 40)
    head = c.ellipse(9.5, 9.5, 6.4, 6.6)
    c.obj(head, tan, OUT, "round")
    for pts in ([(4.2, 3.6), (0.4, 6.0), (1.2, 13.5), (4.6, 10.5)], [(14.8, 3.6), (18.6, 6.0), (17.8, 13.5),
                                                                      (14.4, 10.5)]):
        ear = c.poly(pts)
        c.obj(ear, dark, OUT, "diag")
    snout = c.ellipse(9.5, 13.4, 4.0, 3.2)
    c.obj(snout, (250, 226, 190), OUT, "flat")
    nose = c.ellipse(9.5, 11.6, 1.9, 1.3)
    c.obj(nose, BLACK, BLACK, "flat")
    ink(c, 6, 7, "##...##", "##...##")
    ink(c, 9, 13, "#", "#")
    ink(c, 7, 15, "##...##")
    tongue = c.ellipse(10.5, 16.7, 1.5, 1.6)
    c.obj(tongue, TONGUE, OUT, "flat")


@draws("(@)")
def _(c):
    fur = (170, 172, 184)
    for pts in ([(1.2, 0.6), (2.2, 8.5), (7.6, 5.0)], [(17.8, 0.6), (16.8, 8.5), (11.4, 5.0)]):
        ear = c.poly(pts)
        c.obj(ear, fur, OUT, "flat")
    head = c.ellipse(9.5, 11.2, 8.2, 6.8)
    c.obj(head, fur, OUT, "round")
    ink(c, 2, 3, "p")
    ink(c, 16, 3, "p")
    ink(c, 3, 4, "p")
    ink(c, 15, 4, "p")
    for ex in (6, 12):
        ink(c, ex - 1, 8, ".#.", "#G#", "#G#", ".#.")
        c.paint({(ex - 1, 9), (ex + 1, 9), (ex - 1, 10), (ex + 1, 10)}, (130, 200, 60))
    ink(c, 8, 12, "tRt", ".#.")
    ink(c, 7, 14, "#.#.#")
    ink(c, 8, 14, ".#.")
    ink(c, 0, 12, "###.")
    ink(c, 15, 12, "####")
    ink(c, 0, 14, ".###")
    ink(c, 15, 14, "###.")


@draws("(tu)")
def _(c):
    skin = (150, 206, 90)
    for lx in (3.8, 11.2):
        leg = c.rrect(lx - 1.8, 12.0, lx + 1.8, 17.4, 1.4)
        c.obj(leg, skin, OUT, "flat")
    tail = c.poly([(2.0, 11.2), (0.2, 14.4), (3.4, 13.4)])
    c.obj(tail, skin, OUT, "flat")
    neck = c.line([(12.0, 12.2), (15.2, 10.2)], 3.0)
    head = c.ellipse(15.8, 9.4, 3.0, 2.5) | neck
    c.obj(head, skin, OUT, "round")
    c.paint({(16, 8)}, OUT)
    c.paint({(17, 10), (18, 10)}, darker(skin, 0.5))
    shell = c.shape(lambda x, y: y <= 13.6 and ((x - 7.4) / 6.8) ** 2 + ((y - 13.6) / 9.0) ** 2 <= 1)
    c.obj(shell, (60, 140, 60), OUT, "round")
    c.paint(c.line([(4.0, 8.2), (7.4, 6.6), (10.8, 8.2)], 1.0) | c.line([(7.4, 6.6), (7.4, 4.8)], 1.0) | c.line(
        [(4.0, 8.2), (3.2, 12.4)], 1.0) | c.line([(10.8, 8.2), (11.8, 12.4)], 1.0) | c.line(
        [(7.4, 9.2), (7.4, 12.5)], 1.0), (30, 90, 30))
    rim = c.rect(1, 13, 14, 14)
    c.obj(rim, (200, 180, 90), OUT, "flat")


@draws("(p)")
def _(c):
    bump = c.rrect(4.0, 2.0, 9.5, 6.0, 1.0)
    c.obj(bump, DGREY, OUT, "flat")
    button = c.rect(13, 3, 16, 5)
    c.obj(button, RED, OUT, "flat")
    body = c.rrect(0.5, 4.5, 18.5, 17.0, 2.0)
    c.obj(body, (70, 74, 86), OUT, "vert", 0.35)
    lens = c.circle(9.5, 10.8, 5.0)
    c.obj(lens, (200, 204, 214), OUT, "round")
    glass = c.circle(9.5, 10.8, 3.0)
    c.obj(glass, (40, 70, 140), BLACK, "round", 0.5)
    c.paint({(8, 9)}, WHITE)
    c.paint(c.rect(15, 7, 16, 8), (255, 250, 200))


@draws("(~)")
def _(c):
    tail = c.poly([(12.0, 14.0), (18.8, 12.6), (18.8, 18.6), (11.0, 18.6)])
    c.obj(tail, (60, 60, 70), OUT, "flat")
    for hx in (13, 15, 17):
        c.paint({(hx, 14 - (hx - 13) // 3), (hx, 18)}, (240, 240, 240))
    c.paint(c.rect(13, 15, 17, 16) - {(15, 15), (15, 16)}, (120, 190, 250))
    reel = c.circle(8.5, 8.5, 8.2)
    c.obj(reel, (190, 194, 204), OUT, "round")
    for k in range(6):
        a = math.radians(k * 60 - 90)
        hole = c.circle(8.5 + 4.6 * math.cos(a), 8.5 + 4.6 * math.sin(a), 1.8)
        c.paint(hole, (60, 60, 70))
        c.paint(c.edge(hole), OUT)
    hub = c.circle(8.5, 8.5, 1.4)
    c.obj(hub, DGREY, OUT, "flat")


@draws("(8)")
def _(c):
    note = (80, 60, 170)
    beam = c.poly([(5.6, 2.8), (17.0, 0.4), (17.0, 3.8), (5.6, 6.2)])
    stems = c.rect(6, 3, 7, 15) | c.rect(16, 1, 17, 12)
    heads = c.ellipse(4.4, 15.4, 3.3, 2.5, -22) | c.ellipse(14.0, 12.8, 3.3, 2.5, -22)
    c.obj(beam | stems | heads, note, OUT, "diag", 0.45)


@draws("(o)")
def _(c):
    for bx in (3.4, 15.6):
        bell = c.circle(bx, 3.4, 3.0)
        c.obj(bell, GOLD, OUT, "round")
    legs = c.line([(5.0, 15.5), (3.0, 18.3)], 1.8) | c.line([(14.0, 15.5), (16.0, 18.3)], 1.8)
    c.paint(legs, OUT)
    rim = c.circle(9.5, 10.3, 8.2)
    c.obj(rim, RED, OUT, "round")
    dial = c.circle(9.5, 10.3, 6.0)
    c.obj(dial, WHITE, None, "flat")
    c.paint({(9, 5), (9, 15), (4, 10), (14, 10)}, DGREY)
    c.paint(c.line([(9.5, 10.5), (9.5, 6.3)], 1.2) | c.line([(9.5, 10.5), (12.8, 10.5)], 1.2), OUT)


def bar(x0, y0, x1, y1, half):
    """Corners of a rectangle of half-width half around the segment from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    nx, ny = -dy / n * half, dx / n * half
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


@draws("(ci)")
def _(c):
    smoke = c.line([(16.4, 8.0), (17.4, 5.8), (15.6, 4.0), (16.8, 1.8), (15.4, 0.2)], 1.2)
    c.paint(smoke, (170, 176, 190))
    body = c.poly(bar(6.0, 15.0, 15.6, 9.0, 1.9))
    c.obj(body, WHITE, OUT, "flat")
    filt = c.poly(bar(1.0, 18.0, 6.0, 15.0, 1.9))
    c.obj(filt, ORANGE, OUT, "flat")
    tip = c.poly(bar(15.6, 9.0, 18.0, 7.6, 1.9))
    c.obj(tip, (240, 60, 20), OUT, "flat")
    c.paint({(17, 8)}, GOLD)


@draws("(ip)")
def _(c):
    sea = c.ellipse(9.5, 16.4, 9.4, 2.6)
    c.obj(sea, (60, 150, 230), OUT, "flat")
    c.paint({(2, 16), (3, 16), (15, 17), (16, 17)}, (170, 220, 255))
    sand = c.shape(lambda x, y: y <= 15.6 and ((x - 9.5) / 6.6) ** 2 + ((y - 15.6) / 3.6) ** 2 <= 1)
    c.obj(sand, (244, 214, 130), OUT, "flat")
    trunk = c.line([(8.0, 14.4), (8.4, 10.0), (10.2, 5.6)], 2.0)
    c.obj(trunk, BROWN, OUT, "flat")
    leaf = (60, 170, 60)
    crown = (10.4, 5.0)
    for tip in ([(6.2, 2.6), (2.2, 6.8)], [(14.8, 2.4), (18.2, 6.6)], [(7.8, 0.8), (4.2, 1.6)],
                [(13.2, 0.6), (16.8, 1.4)]):
        frond = c.line([crown] + tip, 2.0)
        c.obj(frond, leaf, darker(leaf, 0.5), "flat")
    c.paint({(10, 5), (11, 5), (10, 6)}, (110, 60, 20))


@draws("(#)")
def _(c):
    rays = set()
    for k in range(8):
        a = math.radians(k * 45)
        a1, a2 = a - 0.32, a + 0.32
        rays |= c.poly([(9.5 + 9.4 * math.cos(a), 9.5 + 9.4 * math.sin(a)), (9.5 + 6.0 * math.cos(a1),
                                                                              9.5 + 6.0 * math.sin(a1)),
                        (9.5 + 6.0 * math.cos(a2), 9.5 + 6.0 * math.sin(a2))])
    c.obj(rays, ORANGE, (200, 90, 10), "flat")
    disc = c.circle(9.5, 9.5, 5.8)
    c.obj(disc, (255, 214, 30), (214, 120, 10), "round", 0.6)


@draws("(r)")
def _(c):
    colours = [(230, 40, 40), (250, 150, 30), (250, 230, 50), (80, 190, 60), (60, 120, 230)]
    for i, col in enumerate(colours):
        band = c.shape(lambda x, y, r=9.3 - i * 1.5: y <= 15.0 and (r - 1.5) ** 2 < (x - 9.5) ** 2 + (y - 15.5) ** 2
                       <= r * r)
        c.paint(band, col)
    arch = c.shape(lambda x, y: y <= 15.0 and 2.0 ** 2 < (x - 9.5) ** 2 + (y - 15.5) ** 2 <= 9.3 * 9.3)
    c.paint(c.edge(arch), OUT)
    for cx in (3.0, 16.0):
        cloud = c.circle(cx - 1.4, 16.0, 1.9) | c.circle(cx + 0.2, 14.6, 2.2) | c.circle(cx + 1.6, 16.4, 1.8)
        c.obj(cloud, WHITE, (120, 140, 170), "flat")


@draws("(s)")
def _(c):
    moon = c.circle(8.6, 9.6, 8.6) - c.circle(13.4, 6.4, 7.0)
    c.obj(moon, (255, 230, 90), (190, 140, 20), "round", 0.5, 0.15)
    sparkle = {"Y": (255, 250, 200), "o": (240, 200, 60)}
    c.mask(13, 11, ["..o..", "..Y..", "oYYYo", "..Y..", "..o.."], sparkle)
    c.mask(15, 2, [".o.", "oYo", ".o."], sparkle)


@draws("(*)")
def _(c):
    star = c.star(9.5, 10.3, 9.6, 4.0)
    c.obj(star, (255, 214, 20), (200, 120, 10), "round", 0.55, 0.15)


def cloud_shape(c, dy=0.0):
    return (c.circle(5.0, 8.2 + dy, 3.4) | c.circle(9.4, 5.6 + dy, 4.4) | c.circle(14.2, 7.8 + dy, 3.8) |
            c.rrect(1.5, 7.0 + dy, 17.8, 11.6 + dy, 2.0))


@draws("(st)")
def _(c):
    cloud = cloud_shape(c, -0.8)
    c.obj(cloud, (170, 176, 194), (70, 76, 94), "round", 0.4)
    for dx, dy in ((3.5, 13.0), (8.0, 14.4), (12.5, 13.0), (5.8, 16.6), (10.5, 17.4), (15.2, 16.4)):
        drop = c.line([(dx + 1.0, dy), (dx, dy + 1.8)], 1.2)
        c.paint(drop, (50, 130, 240))


@draws("(li)")
def _(c):
    bolt = c.poly([(11.6, 0.2), (3.0, 10.6), (8.6, 10.6), (5.6, 18.8), (16.2, 7.2), (10.6, 7.2), (14.6, 0.2)])
    c.obj(bolt, (255, 220, 30), (150, 90, 10), "round", 0.55, 0.2)


@draws("(um)")
def _(c):
    handle = c.rect(9, 7, 9, 16) | c.arc(7.5, 16.0, 1.6, 1.6, 0, 180, 1.2)
    c.paint(c.grow(handle, False), OUT)
    c.paint(handle, (214, 160, 90))
    canopy = c.shape(lambda x, y: y <= 9.5 and (x - 9.5) ** 2 + (y - 10.0) ** 2 <= 8.8 ** 2)
    canopy -= c.circle(3.0, 11.2, 2.2) | c.circle(7.3, 11.2, 2.2) | c.circle(11.7, 11.2, 2.2) | c.circle(16.0, 11.2,
                                                                                                        2.2)
    c.paint(canopy, lambda x, y: (RED if int((x - 0.8) // 4.3) % 2 == 0 else WHITE))
    c.paint(c.edge(canopy), OUT)
    c.paint({(9, 0)}, OUT)


@draws("(sn)")
def _(c):
    body = (214, 206, 150)
    foot = c.poly([(0.2, 17.6), (4.0, 14.2), (14.0, 14.0), (14.6, 10.0), (17.6, 10.0), (18.4, 15.0), (16.6, 17.8)])
    c.obj(foot | c.circle(16.0, 10.4, 2.4), body, OUT, "flat")
    c.paint(c.line([(14.8, 8.8), (13.6, 3.4)], 1.0) | c.line([(16.8, 8.6), (18.0, 3.6)], 1.0), OUT)
    c.paint({(13, 2), (13, 3), (17, 3), (18, 3)}, OUT)
    c.paint({(16, 10)}, OUT)
    shell = c.circle(7.8, 8.8, 6.4)
    c.obj(shell, (214, 130, 56), OUT, "round")
    pts = []
    for i in range(48):
        t = i / 47.0 * 4.0 * math.pi
        r = 0.5 + 4.4 * t / (4.0 * math.pi)
        pts.append((7.8 + r * math.cos(t), 8.8 + r * math.sin(t)))
    c.paint(c.line(pts, 1.0), (130, 70, 30))


@draws("(bah)")
def _(c):
    legs = c.rect(5, 14, 6, 18) | c.rect(11, 14, 12, 18)
    c.paint(legs, BLACK)
    wool = (c.circle(4.0, 8.0, 3.2) | c.circle(8.0, 5.8, 3.4) | c.circle(12.0, 7.4, 3.2) | c.circle(4.4, 12.0, 3.2)
            | c.circle(9.0, 12.6, 3.4) | c.circle(12.4, 11.6, 3.0))
    c.obj(wool, WHITE, (120, 120, 136), "round", 0.0, 0.08)
    head = c.ellipse(15.0, 9.4, 3.0, 3.8, 20)
    c.obj(head, (60, 56, 64), BLACK, "flat")
    ear = c.ellipse(17.0, 6.6, 1.8, 0.9, -30)
    c.obj(ear, (60, 56, 64), BLACK, "flat")
    c.paint({(15, 8)}, WHITE)
    c.paint({(16, 8)}, BLACK)


@draws("(%)")
def _(c):
    steel, dark = (206, 212, 226), (56, 62, 84)
    for cx, cy, bx, by in ((5.0, 13.2, 6.2, 7.6), (13.4, 6.4, 13.6, 12.2)):
        ring = c.ring(cx, cy, 4.6, 2.3)
        c.obj(ring, steel, dark, "round")
    for pts in (bar(3.8, 7.6, 8.4, 7.6, 1.4), bar(11.0, 11.4, 15.6, 11.4, 1.4)):
        c.obj(c.poly(pts), steel, dark, "flat")
    for lx, ly in ((8.6, 9.6), (10.6, 10.4)):
        link = c.ellipse(lx, ly, 1.6, 1.1, 30) - c.ellipse(lx, ly, 0.5, 0.3, 30)
        c.paint(link, dark)


@draws("(?)")
def _(c):
    badge = c.circle(9.5, 9.5, 9.4)
    c.obj(badge, (60, 130, 230), OUT, "round", 0.35)
    mark = c.arc(9.5, 6.6, 3.2, 3.0, 180, 405, 2.2) | c.line([(11.6, 8.6), (9.5, 10.2), (9.5, 11.8)], 2.2)
    c.paint(mark, WHITE)
    dot = c.circle(9.5, 14.8, 1.4)
    c.paint(dot, WHITE)


@draws("(xx)")
def _(c):
    pad = c.rrect(0.5, 5.5, 18.5, 13.0, 3.0) | c.circle(4.2, 13.0, 3.5) | c.circle(14.8, 13.0, 3.5)
    c.obj(pad, (110, 114, 134), OUT, "diag", 0.35)
    cross = c.rect(3, 9, 7, 9) | c.rect(5, 7, 5, 11)
    c.paint(cross, BLACK)
    for (bx, by), col in (((13, 7), (60, 200, 80)), ((11, 9), (70, 140, 250)), ((15, 9), RED),
                          ((13, 11), (255, 214, 30))):
        c.paint(c.rect(bx, by, bx + 1, by), col)
        c.paint({(bx, by + 1), (bx + 1, by + 1)}, darker(col, 0.3))
    c.paint({(8, 8), (10, 8)}, (200, 204, 214))


@draws("(au)")
def _(c):
    cabin = c.poly([(3.8, 8.5), (6.4, 3.2), (13.4, 3.2), (16.0, 8.5)])
    c.obj(cabin, RED, OUT, "flat")
    windows = c.poly([(5.8, 8.0), (7.2, 4.6), (9.0, 4.6), (9.0, 8.0)]) | c.poly(
        [(10.4, 8.0), (10.4, 4.6), (12.6, 4.6), (14.2, 8.0)])
    c.paint(windows, (170, 220, 255))
    body = c.rrect(0.5, 8.0, 18.5, 14.6, 2.0)
    c.obj(body, RED, OUT, "vert", 0.35)
    c.paint(c.rect(17, 10, 17, 10), GOLD)
    c.paint(c.rect(1, 10, 1, 10), (250, 120, 60))
    for wx in (4.8, 14.2):
        wheel = c.circle(wx, 14.6, 2.9)
        c.obj(wheel, BLACK, BLACK, "flat")
        c.paint(c.circle(wx, 14.6, 1.2), GREY)


@draws("(ap)")
def _(c):
    angle = 45
    wings = c.poly(turned([(9.5, 5.6), (18.9, 11.0), (18.9, 13.0), (9.5, 11.4), (0.1, 13.0), (0.1, 11.0)], angle))
    tail = c.poly(turned([(9.5, 14.0), (14.0, 17.0), (14.0, 18.8), (9.5, 17.6), (5.0, 18.8), (5.0, 17.0)], angle))
    c.obj(wings | tail, (120, 170, 240), OUT, "flat")
    body = c.poly(turned([(9.5, -0.4), (11.3, 2.2), (11.3, 16.4), (9.5, 19.2), (7.7, 16.4), (7.7, 2.2)], angle))
    c.obj(body, (246, 248, 252), OUT, "flat")
    c.paint(c.poly(turned([(9.5, 1.0), (10.6, 3.0), (8.4, 3.0)], angle)), BLUE)


@draws("(mo)")
def _(c):
    green = (110, 184, 90)
    back = c.poly(turned([(1.0, 5.0), (17.0, 5.0), (17.0, 13.0), (1.0, 13.0)], -12, 9.0, 8.0))
    c.obj(back, darker(green, 0.15), OUT, "flat")
    note = c.rect(1, 4, 16, 12)
    c.obj(note, green, OUT, "diag", 0.3)
    c.paint(c.edge(c.rect(2, 5, 15, 11)), darker(green, 0.3))
    c.obj(c.ellipse(8.5, 8.0, 3.8, 3.4), lighter(green, 0.6), None, "flat")
    c.mask(7, 5, [".#.", "###", "#..", "###", "..#", "###", ".#."], {"#": darker(green, 0.5)})
    for k, cy in enumerate((17.0, 15.4, 13.8)):
        coin = c.ellipse(14.2, cy, 4.4, 1.7)
        c.obj(coin, GOLD, (170, 110, 10), "flat")
    c.paint({(12, 13), (13, 13), (14, 13)}, (255, 246, 170))


@draws("(so)")
def _(c):
    ball = c.circle(9.5, 9.5, 9.4)
    c.obj(ball, WHITE, OUT, "round", 0.0, 0.14)
    centre = [(9.5 + 3.3 * math.cos(math.radians(-90 + 72 * k)), 9.8 + 3.3 * math.sin(math.radians(-90 + 72 * k)))
              for k in range(5)]
    c.paint(c.poly(centre), BLACK)
    for k in range(5):
        a = math.radians(-90 + 72 * k)
        ox, oy = 9.5 + 9.6 * math.cos(a), 9.8 + 9.6 * math.sin(a)
        outer = [(ox + 3.0 * math.cos(a + math.radians(36 + 72 * j)), oy + 3.0 * math.sin(a + math.radians(36 + 72 * j)))
                 for j in range(5)]
        c.paint(c.poly(outer) & ball, BLACK)
        vx, vy = centre[k]
        c.paint(c.line([(vx, vy), (9.5 + 7.0 * math.cos(a), 9.8 + 7.0 * math.sin(a))], 1.0), BLACK)
    c.paint(c.edge(ball), OUT)


def render(shortcut):
    c = Canvas(SIZE, SIZE)
    DRAWINGS[shortcut](c)
    palette, indices = to_indices(c)
    return gif.encode(SIZE, SIZE, palette, indices, transparent=0)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "composer", "emoticons"))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_out, help="folder for 1.gif ... 79.gif")
    parser.add_argument("--list", action="store_true", help="print file number and shortcut, one a line")
    args = parser.parse_args()
    if len(SHORTCUTS) != 79 or len(set(SHORTCUTS)) != 79:
        sys.exit("the shortcut table must hold 79 different shortcuts")
    missing = [s for s in SHORTCUTS if s not in DRAWINGS]
    if missing:
        sys.exit("no drawing for: " + " ".join(missing))
    if args.list:
        for k, s in enumerate(SHORTCUTS):
            print("%d\t%s" % (k + 1, s))
        return
    os.makedirs(args.out, exist_ok=True)
    seen = {}
    for k, shortcut in enumerate(SHORTCUTS):
        data = render(shortcut)
        if data in seen:
            sys.exit("pictures %d and %d are the same" % (seen[data], k + 1))
        seen[data] = k + 1
        with open(os.path.join(args.out, "%d.gif" % (k + 1)), "wb") as f:
            f.write(data)
    print("wrote %d pictures to %s" % (len(SHORTCUTS), args.out))


if __name__ == "__main__":
    main()
