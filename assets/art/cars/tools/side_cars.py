"""Side views of the six cars, facing left, registration point at the middle of the
car's length on the ground line. Each car is data: paint shapes, windows, face, wheels."""
from svgkit import *

# Where the car group's roof topper sits: on every roof at this x.
TOPPER_X = -60
TOPPER_Y = -256


def car1():
    """Small round family car."""
    return dict(
        color=OCEAN, shade=NAVY, length=464,
        paint=["M-198,-36 Q-232,-36 -232,-70 L-232,-112 Q-232,-150 -192,-156 L-148,-162 "
               "C-124,-232 -80,-252 -14,-252 C76,-252 146,-238 178,-166 Q232,-158 232,-110 "
               "L232,-70 Q232,-36 198,-36 Z"],
        bottom=-36, belt=-160,
        windows=["M-134,-168 C-114,-222 -82,-238 -28,-238 L-16,-238 Q-8,-238 -8,-228 L-8,-176 "
                 "Q-8,-168 -16,-168 Z",
                 "M10,-238 L34,-238 C96,-236 134,-222 158,-180 Q162,-168 150,-168 L18,-168 "
                 "Q10,-168 10,-176 Z"],
        eyes=[(-82, -200, 22, 30), (-34, -200, 25, 31)],
        mouth=(-226, -118, -190, -112, 13), cheek=(-180, -132),
        lamp=("round", -212, -136, 12),
        wheels=[(-140, 56), (140, 56)],
        seams=["M0,-160 L0,-52"], handles=[(16, -146)],
        bumpers=[(-242, -70, 48, 24), (196, -70, 48, 24)],
        hl=(-150, -146, 42, 9, -10), sticker=(76, -104, 1.0),
        extras=[],
    )


def car2():
    """Round beetle with mudguards."""
    fender = []
    for cx in (-150, 150):
        fender.append(f"M{cx - 80},-40 A80,80 0 0 1 {cx + 80},-40 Q{cx + 80},-30 {cx + 70},-30 "
                      f"L{cx + 66},-30 A66,66 0 0 0 {cx - 66},-30 L{cx - 70},-30 Q{cx - 80},-30 {cx - 80},-40 Z")
    return dict(
        color=GREEN, shade=LEAF, length=476,
        paint=["M-186,-44 Q-232,-44 -232,-86 Q-232,-142 -170,-160 C-132,-228 -72,-254 0,-254 "
               "C92,-254 168,-214 204,-146 Q236,-116 234,-76 Q232,-44 196,-44 Z"] + fender,
        bottom=-44, belt=-156, shade_y=-80,
        windows=["M-150,-162 C-118,-214 -80,-238 -28,-238 L-16,-238 Q-8,-238 -8,-228 L-8,-170 "
                 "Q-8,-162 -16,-162 Z",
                 "M10,-238 L20,-238 C84,-234 128,-206 152,-172 Q156,-162 146,-162 L18,-162 Q10,-162 10,-170 Z"],
        eyes=[(-88, -198, 23, 31), (-38, -200, 25, 32)],
        mouth=(-222, -114, -190, -110, 12), cheek=(-178, -130),
        lamp=("round", -204, -142, 12),
        wheels=[(-150, 58), (150, 58)], arches=False,
        seams=["M0,-156 L0,-56"], handles=[(16, -142)],
        bumpers=[(-242, -64, 40, 22), (202, -64, 40, 22)],
        hl=(-110, -210, 44, 10, -28), sticker=(70, -106, 1.0),
        extras=[rrect(-74, -50, 148, 14, 7, CLOUD, sw=4)],
        fenders=fender,
    )


def car3():
    """Pickup with a cab in front and an open bed behind."""
    return dict(
        color=ORANGE, shade=NAVY, length=500,
        paint=["M-214,-40 Q-250,-40 -250,-76 L-250,-140 Q-250,-166 -222,-168 L-154,-172 "
               "Q-140,-174 -134,-188 L-116,-238 Q-108,-258 -86,-258 L4,-258 Q26,-258 28,-238 L32,-174 "
               "L228,-174 Q250,-174 250,-152 L250,-72 Q250,-40 216,-40 Z"],
        bottom=-40, belt=-174,
        windows=["M-128,-180 L-106,-232 Q-102,-242 -90,-242 L2,-242 Q12,-242 13,-232 L16,-190 "
                 "Q16,-180 6,-180 Z"],
        eyes=[(-68, -208, 24, 30), (-20, -208, 25, 31)],
        mouth=(-240, -122, -208, -118, 12), cheek=(-200, -140),
        lamp=("rect", -244, -160, 22, 26),
        wheels=[(-160, 60), (164, 60)],
        seams=["M-26,-174 L-26,-52", "M40,-150 L240,-150", "M236,-150 L236,-56"], handles=[(-8, -158)],
        bumpers=[(-260, -72, 52, 24), (208, -72, 52, 24)],
        hl=(-200, -156, 36, 8, -4), sticker=(96, -108, 1.0),
        extras=[rrect(-256, -132, 14, 24, 7, CLOUD, sw=3.5)],
    )


def car4():
    """Low sports car with a tail fin."""
    return dict(
        color=YELLOW, shade=ORANGE, length=514,
        paint=["M-222,-38 Q-258,-38 -258,-70 L-258,-90 Q-258,-110 -236,-114 L-144,-134 "
               "C-104,-222 -70,-248 -24,-248 C36,-248 88,-226 118,-162 L226,-154 Q256,-150 256,-112 "
               "L256,-66 Q256,-38 222,-38 Z",
               "M196,-156 L200,-182 L216,-182 L214,-156 Z",
               "M170,-186 Q170,-198 182,-198 L244,-200 Q256,-200 256,-188 Q256,-178 244,-178 L182,-176 Q170,-176 170,-186 Z"],
        bottom=-38, belt=-150,
        windows=["M-130,-140 C-98,-210 -66,-232 -26,-232 C20,-232 60,-214 90,-164 Q94,-154 84,-154 "
                 "L-120,-146 Q-132,-144 -130,-140 Z"],
        eyes=[(-62, -188, 23, 30), (-12, -190, 25, 31)],
        mouth=(-252, -86, -226, -80, 11), cheek=(-210, -110, 9),
        lamp=("round", -232, -100, 11),
        wheels=[(-158, 58), (168, 58)],
        seams=["M-44,-140 L-30,-52"], handles=[(-12, -126)],
        bumpers=[],
        hl=(-190, -118, 40, 8, -12), sticker=(70, -104, 0.95),
        extras=[rrect(50, -112, 90, 24, 12, NAVY, stroke=None, extra='opacity="0.45"'),
                line("M50,-100 L140,-100", 3)],
    )


def car5():
    """Monster truck on giant wheels."""
    return dict(
        color=PURPLE, shade=NAVY, length=500,
        paint=["M-210,-132 Q-246,-132 -246,-164 L-246,-196 Q-246,-216 -222,-218 L-152,-222 "
               "L-130,-248 Q-120,-258 -102,-258 L14,-258 Q38,-258 40,-240 L44,-220 L222,-218 "
               "Q246,-216 246,-192 L246,-164 Q246,-132 212,-132 Z"],
        bottom=-132, belt=-220, shade_y=-156,
        windows=["M-140,-204 L-140,-220 L-120,-242 Q-114,-248 -104,-248 L12,-248 Q26,-248 27,-240 "
                 "L30,-210 Q31,-198 20,-198 L-132,-198 Q-140,-198 -140,-204 Z"],
        eyes=[(-66, -222, 22, 25), (-16, -223, 23, 26)],
        mouth=(-240, -178, -200, -172, 13), cheek=(-188, -192, 10),
        lamp=("round", -226, -196, 13),
        wheels=[(-150, 88), (150, 88)], treads=True, arches=False,
        seams=["M-10,-194 L-10,-140"], handles=[(8, -186)],
        bumpers=[(-258, -162, 40, 22), (218, -162, 40, 22)],
        hl=(-190, -206, 40, 7, -3), sticker=(110, -176, 0.75),
        under=[rrect(-160, -136, 320, 22, 11, STEEL, sw=4),
               rrect(-160, -150, 20, 64, 8, STEEL, sw=4), rrect(140, -150, 20, 64, 8, STEEL, sw=4),
               rrect(-86, -124, 172, 64, 24, STEEL, sw=4), highlight(-40, -108, 26, 5, 0, 0.5)],
        # The axle housing between the giant wheels takes foam too, as the other cars' doors
        # do at that height (the layout shared by every car has points there).
        chassis=[(-86, -124, 172, 64)],
        extras=[],
    )


def car6():
    """Fire engine: long crew cab, ladder, beacon."""
    return dict(
        color=RED, shade=RED_SHADE, length=520,
        paint=["M-226,-38 Q-262,-38 -262,-72 L-262,-196 Q-262,-250 -218,-254 L-46,-258 "
               "Q-28,-258 -28,-240 L-28,-214 L236,-214 Q258,-214 258,-192 L258,-70 Q258,-38 226,-38 Z"],
        bottom=-38, belt=-150,
        windows=["M-250,-160 L-250,-200 Q-250,-238 -214,-240 L-148,-242 Q-138,-242 -138,-232 L-138,-168 "
                 "Q-138,-160 -146,-160 Z",
                 "M-124,-242 L-54,-244 Q-44,-244 -44,-234 L-44,-168 Q-44,-160 -52,-160 L-116,-160 "
                 "Q-124,-160 -124,-168 Z"],
        eyes=[(-218, -200, 22, 30), (-170, -202, 24, 31)],
        mouth=(-256, -106, -224, -100, 12), cheek=(-206, -146),
        lamp=("round", -248, -146, 10),
        wheels=[(-164, 58), (156, 58)],
        seams=["M-28,-214 L-28,-50", "M64,-200 L64,-54", "M156,-200 L156,-124"],
        handles=[(-96, -140), (20, -176), (110, -176)],
        bumpers=[(-270, -70, 44, 24), (226, -70, 44, 24)],
        hl=(-226, -236, 30, 7, -6), sticker=(110, -168, 0.85),
        extras=[rrect(-262, -132, 520, 18, 9, WHITE, sw=4)],
        top=[rrect(-10, -234, 250, 18, 9, CLOUD, sw=4),
             "".join(line(f"M{x},-234 L{x},-216", 3.5) for x in range(20, 240, 36)),
             rrect(-4, -216, 14, 8, 4, STEEL, sw=3), rrect(214, -216, 14, 8, 4, STEEL, sw=3),
             rrect(-198, -272, 56, 18, 9, STEEL, sw=4),
             path("M-192,-272 Q-192,-298 -170,-298 Q-148,-298 -148,-272 Z", OCEAN, sw=4.5),
             highlight(-178, -286, 7, 4, -20, 0.7)],
    )


CARS = [car1(), car2(), car3(), car4(), car5(), car6()]
