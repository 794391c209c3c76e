#!/usr/bin/env python3
"""Writes the language files of Wreckdoll from one table: assets/Language/english.txt,
spanish.txt and russian.txt (UTF-8, one key|text line per entry, "\\n" for a line break).

    python3 tools/make_languages.py           # write the files
    python3 tools/make_languages.py --check   # fail if a written file would change

CODE_KEYS are the keys the game's code asks for; CAPTIONS are the keys of the scene's labels
(tools/make_progression_ui.py gives every caption of the game scene its key). Keys ignore case,
so one key serves "Flips" and "flips" alike: a caption never reuses a code key's spelling for
another meaning. Mission sentences are built as <first> <number> <second> [<atonce>], and a
bone mission of one part as <Break> <number> <part> <bones>: the word order of each language
has to fit that pattern.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from generated import sync  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "Language"
LANGUAGES = ("english", "spanish", "russian")

# key: (English, Spanish, Russian)
CODE_KEYS = {
    # the run
    "Score": ("Score", "Puntos", "Очки"),
    "Flips": ("flips", "volteretas", "сальто"),
    "Times": ("times", "veces", "раз"),
    "Parts": ("parts", "piezas", "дет."),
    "Seconds": ("seconds", "segundos", "сек."),
    "Start": ("START", "¡LANZA!", "СТАРТ"),
    "Reset": ("RESET", "REINICIAR", "СБРОС"),
    # the daily gift
    "Random": ("Mystery", "Sorpresa", "Сюрприз"),
    "Coin": ("coins", "monedas", "монет"),
    "Day": ("Day", "Día", "День"),
    # mission sentences
    "Get": ("Get", "Consigue", "Набери"),
    "Points": ("points", "puntos", "очков"),
    "Break": ("Break", "Rompe", "Сломай"),
    "bones": ("bones", "huesos", "костей"),
    "Do": ("Do", "Haz", "Сделай"),
    "Hold": ("Stay airborne for", "Vuela durante", "Продержись в воздухе"),
    "vehicleparts": ("vehicle parts", "piezas del vehículo", "дет. транспорта"),
    "pointswithoutvehicle": ("points without a vehicle", "puntos sin vehículo",
                             "очков без транспорта"),
    "Reach": ("Reach a speed of", "Alcanza una velocidad de", "Разгонись до"),
    "velocity": ("on a vehicle", "en un vehículo", "на транспорте"),
    "atonce": ("in one run", "en una partida", "за один заезд"),
    "Leg": ("leg", "(pierna)", "ножных"),
    "Arm": ("arm", "(brazo)", "ручных"),
    "Spine": ("spine", "(columna)", "позвоночных"),
    "Head": ("head", "(cabeza)", "черепных"),
}

CAPTIONS = {
    # the run's interface
    "Best": ("BEST", "RÉCORD", "РЕКОРД"),
    "TapAndHold": ("TAP AND HOLD", "MANTÉN PULSADO", "ЗАЖМИ И ДЕРЖИ"),
    "Pose": ("POSE", "POSE", "ПОЗА"),
    "Vehicle": ("VEHICLE", "VEHÍCULO", "ТРАНСПОРТ"),
    "Skin": ("SKIN", "ASPECTO", "СКИН"),
    "Props": ("PROPS", "OBJETOS", "ПРЕДМЕТЫ"),
    "Done": ("DONE", "LISTO", "ГОТОВО"),
    "Eject": ("EJECT", "SALTAR", "ПРЫЖОК"),
    "Vehicles": ("VEHICLES", "VEHÍCULOS", "ТРАНСПОРТ"),
    "Skins": ("SKINS", "ASPECTOS", "СКИНЫ"),
    # the end panel
    "RowDamage": ("DAMAGE", "DAÑO", "УРОН"),
    "RowAirTime": ("AIR TIME", "EN EL AIRE", "В ВОЗДУХЕ"),
    "RowFlips": ("FLIPS", "VOLTERETAS", "САЛЬТО"),
    "RowBoneBreaks": ("BONE BREAKS", "FRACTURAS", "ПЕРЕЛОМЫ"),
    "RowVehicleParts": ("VEHICLE PARTS", "PIEZAS ROTAS", "ДЕТАЛИ"),
    "RowCoins": ("COINS", "MONEDAS", "МОНЕТЫ"),
    "Menu": ("MENU", "MENÚ", "МЕНЮ"),
    "Replay": ("REPLAY", "REPETIR", "ЕЩЁ РАЗ"),
    "BonusCoins": ("COINS x4", "MONEDAS x4", "МОНЕТЫ x4"),
    # the shell
    "Play": ("PLAY", "JUGAR", "ИГРАТЬ"),
    "Maps": ("MAPS", "MAPAS", "КАРТЫ"),
    "ChooseMap": ("CHOOSE A MAP", "ELIGE UN MAPA", "ВЫБЕРИ КАРТУ"),
    "Paused": ("PAUSED", "PAUSA", "ПАУЗА"),
    "Resume": ("RESUME", "SEGUIR", "ДАЛЬШЕ"),
    "Settings": ("SETTINGS", "AJUSTES", "НАСТРОЙКИ"),
    "Sound": ("SOUND", "SONIDO", "ЗВУК"),
    "SlowMotion": ("SLOW MOTION", "CÁMARA LENTA", "ЗАМЕДЛЕНИЕ"),
    "On": ("ON", "SÍ", "ВКЛ"),
    "Off": ("OFF", "NO", "ВЫКЛ"),
    "Language": ("LANGUAGE", "IDIOMA", "ЯЗЫК"),
    "Rate": ("RATE", "VALORAR", "ОЦЕНИТЬ"),
    "Share": ("SHARE", "COMPARTIR", "ПОДЕЛИТЬСЯ"),
    "Later": ("LATER", "LUEGO", "ПОЗЖЕ"),
    "RateReward": ("Rate us and get 555 coins!", "¡Valóranos y gana 555 monedas!",
                   "Оцени игру и получи 555 монет!"),
    "LikeUs": ("Do you like Wreckdoll?", "¿Te gusta Wreckdoll?", "Нравится Wreckdoll?"),
    "Loading": ("LOADING", "CARGANDO", "ЗАГРУЗКА"),
    # the shop
    "Try": ("TRY", "PROBAR", "ПРОБА"),
    "TryNewMap": ("TRY A NEW MAP!", "¡PRUEBA UN MAPA NUEVO!", "ПОПРОБУЙ НОВУЮ КАРТУ!"),
    "PlayNow": ("PLAY NOW", "¡A JUGAR!", "ИГРАТЬ СЕЙЧАС"),
    # missions
    "Mission": ("MISSION", "MISIÓN", "ЗАДАНИЕ"),
    "Reward": ("REWARD", "PREMIO", "НАГРАДА"),
    "Claim": ("CLAIM", "RECOGER", "ЗАБРАТЬ"),
    "Double": ("DOUBLE", "DUPLICAR", "УДВОИТЬ"),
    # the daily gift
    "DailyGift": ("DAILY GIFT", "REGALO DIARIO", "ЕЖЕДНЕВНЫЙ ПОДАРОК"),
    "DailyHint": ("Come back every day:\\nday 7 hides a surprise!",
                  "Vuelve cada día:\\n¡el día 7 esconde una sorpresa!",
                  "Заходи каждый день:\\nна 7-й день тебя ждёт сюрприз!"),
    # the house adverts (tools/make_house_ads.py)
    "HouseBanner": ("WRECKDOLL  -  new maps every week", "WRECKDOLL  -  mapas nuevos cada semana",
                    "WRECKDOLL  -  новые карты каждую неделю"),
    "HouseAdvert": ("HOUSE ADVERT", "ANUNCIO", "РЕКЛАМА"),
    "HouseTag": ("New maps, wilder crashes, bigger rewards!",
                 "¡Mapas nuevos, choques más locos, premios mayores!",
                 "Новые карты, безумные аварии, большие награды!"),
    "RewardedVideo": ("REWARDED VIDEO", "VÍDEO CON PREMIO", "ВИДЕО С НАГРАДОЙ"),
    "WatchToEnd": ("Watch to the end to earn your reward",
                   "Míralo hasta el final para ganar tu premio",
                   "Досмотри до конца, чтобы получить награду"),
    "RewardEarned": ("REWARD EARNED", "¡PREMIO GANADO!", "НАГРАДА ПОЛУЧЕНА"),
}


def texts(index):
    lines = []
    for table in (CODE_KEYS, CAPTIONS):
        for key, words in table.items():
            text = words[index]
            if "|" in text or "\n" in text:
                raise SystemExit(f"{key}: a text holds no bar and no raw line break")
            lines.append(f"{key}|{text}")
    return "\n".join(lines) + "\n"


def check_keys():
    seen = {}
    for table in (CODE_KEYS, CAPTIONS):
        for key in table:
            low = key.lower()
            if low in seen:
                raise SystemExit(f"key {key} repeats {seen[low]} (keys ignore case)")
            seen[low] = key


def main():
    check_keys()
    sync({OUT / f"{name}.txt": texts(i) for i, name in enumerate(LANGUAGES)}, "make_languages.py")


if __name__ == "__main__":
    main()
