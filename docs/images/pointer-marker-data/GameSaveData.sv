{"Version":"0.3.2","LevelIndex":0,"LevelCount":0,"ResourcesAmount":{"Coin":0,"Crystal":12}}
