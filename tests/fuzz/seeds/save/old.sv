{"LevelIndex":0,"ResourcesAmount":{"Coin":30}}
